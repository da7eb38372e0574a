#!/usr/bin/env python3
"""The game as a native client of a Wayland compositor: weston, nested in an Xvfb of our own
so that its output can be read back and driven with xdotool. The title at the whole factor
full screen and in a window, clicks where they should land, a race held while another client
has the keyboard, a race ridden to the end (urging and steering through the pointer lock),
Alt+F4; the CPU the idle title costs, against the same game on that weston's XWayland; and the
game shown through SDL's own surface when its own buffers are left out (ZARVO_PRESENT=sdl).

Exit 77 (skipped) without the game, weston, XWayland or the X tools.
"""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import play_game as P  # noqa: E402
import screens as S  # noqa: E402
import xsession  # noqa: E402
from xsession import fail  # noqa: E402

WIDTH, HEIGHT = 1280, 960
# The game's own process, however the frame reaches the screen: within half again of XWayland.
CPU_RATIO = 1.5


def first_start(x):
    """The first-run window's OK, then the title (weston draws its own pointer into the picture,
    so the X server's pointer says nothing here)."""
    x.start_game()
    x.wait_for_screen(S.intro_shown, 20, "the first-run window shows its OK button")
    x.click((640 - 389) // 2 + 8 + 184, (480 - 200) // 2 + 160 + 16)
    x.wait_until(lambda: os.path.exists(x.save_path()), 5, "OK has written the save file")
    shot = x.wait_for_screen(lambda s: not S.intro_shown(s) and S.is_title(s), 5, "the title without the window")
    S.check_title(shot)
    return shot


def cpu_ns(pid):
    """CPU time of all the process's threads so far, in nanoseconds: the idle title spends less
    than the clock ticks of /proc/PID/stat show."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that has just ended
    return total


def title_cpu(x):
    """Percent of one core the game spends over 10 s on the idle title."""
    x.move(320, 20)  # over no button
    time.sleep(3)
    before, start = cpu_ns(x.game.pid), time.time()
    time.sleep(10)
    return (cpu_ns(x.game.pid) - before) / 1e7 / (time.time() - start)


def image_origin(screen):
    """Where a title at x1 lies on the screen: its first button's top edge is the only long
    white line on it."""
    for y in range(screen.height):
        row = screen.rgb[3 * y * screen.width:3 * (y + 1) * screen.width]
        at = row.find(b"\xff" * 3 * 600)
        if at < 0:
            continue
        x0 = at // 3
        for left in range(x0 - 12, x0 - 8):
            if left >= 0 and y >= 280 and S.is_title(screen.image(left, y - 280, 1)):
                return left, y - 280
        return None
    return None


def sdl_surface(x):
    """Our own buffers left out (ZARVO_PRESENT=sdl): SDL's GL surface shows the game all the
    same, a click is mapped, and the game says once that it draws that costlier way."""
    x.layout = P.full_screen_layout(WIDTH, HEIGHT)
    first_start(x)
    P.check_borders(x, x.screen_shot(), "full screen through SDL's surface")
    x.keep("04-sdl-surface", x.screen_shot())
    P.click_through_title(x, "SDL's surface")
    P.quit_with_alt_f4(x)
    said = [line for line in x.log_text().splitlines() if "GL surface" in line]
    if len(said) != 1:
        fail("the game said %d times that it draws through SDL's GL surface: %s" % (len(said), x.log_text()))


def xwayland(x):
    x.layout = P.full_screen_layout(WIDTH, HEIGHT)
    first_start(x)
    return title_cpu(x)


def wayland(x):
    x.layout = P.full_screen_layout(WIDTH, HEIGHT)
    first_start(x)
    P.check_borders(x, x.screen_shot(), "full screen")
    x.keep("01-full-screen", x.screen_shot())
    P.click_through_title(x, "the full screen")
    cpu = title_cpu(x)

    # A window: the compositor places it; it is found where the title shows, twice alike.
    x.key("F11")
    seen = []

    def placed():
        seen.append(image_origin(x.screen_shot()))
        return len(seen) >= 2 and seen[-1] is not None and seen[-1] == seen[-2]

    x.wait_until(placed, 10, "the title in a window at x1, in one place")
    x.layout = seen[-1] + (1,)
    x.keep("02-window", x.screen_shot())
    P.click_through_title(x, "the window at %s" % (seen[-1],))
    x.key("alt+Return")
    x.layout = P.full_screen_layout(WIDTH, HEIGHT)
    x.wait_for_screen(S.is_title, 10, "the title full screen again")

    P.to_race_card(x, keep=False)
    focus_held(x)
    P.to_race_card(x, keep=False)
    ready = P.start_race(x)
    r = P.ride(x, ready, after_whips=compositor_stopped)
    if not x.stopped_for:
        fail("the race ended before weston could be stopped in its last metres")
    P.check_ride(r)
    x.keep("03-result")
    x.click(320, 440 + 16)
    x.wait_for_screen(lambda s: not S.is_result(s), 15, "the screen after the result")
    P.quit_with_alt_f4(x)
    if "zarvo:" in x.log_text().replace("zarvo: no sound device", ""):
        fail("the game complained: " + x.log_text())
    return cpu


class Session(xsession.XSession):
    stopped_for = False

    def move(self, x, y):
        """While the game holds the pointer the compositor reports its motion only, and the race
        puts its cursor back in the middle as it starts: the pointer is swept across the whole
        screen first, towards the target's side, which pins the cursor at that edge, and then
        brought to the target, so that the cursor ends where a pointer put there would."""
        sx, sy = self.to_screen(x, y)
        first, second = (0, self.width - 1) if x > 320 else (self.width - 1, 0)
        self.xdo("mousemove", first, sy, "mousemove", second, sy, "mousemove", sx, sy)


def compositor_stopped(x):
    """weston stops answering for the rest of the race: the game's last frames and its result
    go into buffers weston does not give back, and nothing more is drawn once the result
    shows. When weston answers again the result must show all the same (the ride waits for it).
    The replay, written as the race ends, says when the result is drawn."""
    replays = os.path.join(x.env["XDG_DATA_HOME"], "zarvo", "replays")
    before = set(os.listdir(replays)) if os.path.isdir(replays) else set()
    x.weston.send_signal(signal.SIGSTOP)
    try:
        x.wait_until(lambda: os.path.isdir(replays) and set(os.listdir(replays)) - before, 60,
                     "the race's replay, written with weston stopped")
        # The result is drawn just after the replay is written, and a frame the game waited a
        # second for would have been given up by then; the screen cannot say so now.
        time.sleep(2)
    finally:
        x.weston.send_signal(signal.SIGCONT)
    x.stopped_for = True
    P.log("weston stopped from the last whip to the race's end")


def focus_held(x):
    """Another client's window takes the keyboard mid-race: the race stands still; when it
    goes, the game has the focus again and the race goes on."""
    ready = P.start_race(x)
    start = S.map_dot(ready)

    def urged_away():
        x.xdo("mousemove_relative", "--", 0, -30)
        x.xdo("mousemove_relative", "--", 0, 30)
        return S.map_dot(x.shot()) not in (None, start)

    x.wait_until(urged_away, 10, "the race under way")
    other = subprocess.Popen(["weston-simple-shm"], env=x.game_env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, preexec_fn=xsession._die_with_us)
    try:
        held = P.wait_until_race_held(x)
    finally:
        other.terminate()
        other.wait()
    x.wait_for_screen(lambda s: S.map_dot(s) not in (None, held), 10, "the race going on with the focus back")
    P.log("focus: the race held at map %s and went on" % (held,))
    x.key("Escape")
    x.wait_for_screen(S.is_title, 10, "the title after Esc in the race")


def session(name, compositor, scenario, env=None):
    x = Session(name, width=WIDTH, height=HEIGHT, compositor=compositor, env=env)
    try:
        x.start_x()
        x.install_game()
        return scenario(x)
    except xsession.Failure as e:
        x.report_failure(str(e))
        sys.exit(1)
    finally:
        x.close()


def main():
    xsession.require_tools("Xvfb", "xdpyinfo", "xdotool", "xprop", "xwininfo", "weston", "Xwayland",
                           "weston-simple-shm")
    reference = session("wayland-xwayland", "xwayland", xwayland)
    native = session("wayland", "wayland", wayland)
    session("wayland-sdl", "wayland", sdl_surface, env={"ZARVO_PRESENT": "sdl"})
    P.log("title: %.3f %% of a core natively, %.3f %% through XWayland" % (native, reference))
    if native > CPU_RATIO * reference:
        fail("the title costs %.3f %% of a core natively, over %.1f x the %.3f %% through XWayland"
             % (native, CPU_RATIO, reference))
    print("PASS: wayland")


if __name__ == "__main__":
    try:
        main()
    except xsession.Failure as e:
        print("FAIL: " + str(e))
        sys.exit(1)
