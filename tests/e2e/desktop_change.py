#!/usr/bin/env python3
"""The desktop changes size under the game (xrandr -s on Xorg's dummy driver), as when a monitor
is switched to another mode or unplugged: full screen follows the screen both ways, and a window
that no longer fits is placed and scaled again, on a smaller desktop and when it is moved to a
smaller second monitor; clicks land on the new layout.

    desktop_change.py [openbox]

Exit 77 (skipped) without the game, Xorg's dummy driver or the X tools.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import play_game as P  # noqa: E402
import screens as S  # noqa: E402
import xsession  # noqa: E402
from xsession import fail  # noqa: E402

BIG = (2560, 1440)
SMALL = (1920, 1080)
SECOND = (1024, 768)  # a monitor the window at x2 does not fit


def settled(x, wid, fits, what):
    """The window's geometry once two reads agree and fit; every later click checks it again."""
    geometry = x.settled_geometry(wid, 10, what, fits)
    x.watch_window(wid, geometry)
    return geometry


def resize_desktop(x, size):
    result = subprocess.run(["xrandr", "-s", "%dx%d" % size], env=x.env, capture_output=True, text=True)
    if result.returncode != 0:
        fail("xrandr -s %dx%d: %s" % (size + (result.stderr.strip(),)))
    x.width, x.height = size


def full_screen_follows(x, size):
    resize_desktop(x, size)
    wid = P.game_window(x)
    settled(x, wid, lambda g: g == (0, 0) + size, "the full-screen window covers %d x %d" % size)
    x.layout = P.full_screen_layout(*size)
    x.wait_for_screen(S.is_title, 10, "the title at x%d on %d x %d" % ((x.layout[2],) + size))
    P.check_borders(x, x.screen_shot(), "full screen on %d x %d" % size)
    x.keep("full-screen-%dx%d" % size, x.screen_shot())
    P.click_through_title(x, "%d x %d" % size)


def changes(x):
    x.layout = P.full_screen_layout(*BIG)
    P.first_start(x)
    full_screen_follows(x, SMALL)
    full_screen_follows(x, BIG)

    # A window centred on the large desktop reaches below the small one: it is placed again.
    wid = P.game_window(x)
    x.key("F11")

    def on_screen(g):
        return g[0] >= 0 and g[1] >= 0 and g[0] + g[2] <= x.width and g[1] + g[3] <= x.height

    def windowed(g):
        return ("_NET_WM_STATE_FULLSCREEN" not in P.window_state(x, wid) and g[2] % 640 == 0 and g[2] * 3 == g[3] * 4
                and on_screen(g))

    before = settled(x, wid, windowed, "a window at a whole factor on %d x %d" % BIG)
    x.layout = (before[0], before[1], before[2] // 640)
    x.wait_for_screen(S.is_title, 10, "the title in the window")
    resize_desktop(x, SMALL)
    after = settled(x, wid, windowed, "the window placed again on %d x %d" % SMALL)
    x.layout = (after[0], after[1], after[2] // 640)
    x.wait_for_screen(S.is_title, 10, "the title in the window where it is now")
    x.keep("window-%dx%d" % SMALL, x.screen_shot())
    P.click_through_title(x, "the window placed again")
    P.log("window: %s on %d x %d, %s on %d x %d" % ((before,) + BIG + (after,) + SMALL))
    moved_to_smaller_monitor(x, wid, windowed)
    P.quit_with_alt_f4(x, close_request=x.window_manager)


def moved_to_smaller_monitor(x, wid, windowed):
    """A second, smaller monitor to the right; the window dragged onto it no longer fits and is
    placed and scaled again there."""
    for command in (["--addmode", "DUMMY1", "%dx%d" % SECOND], ["--output", "DUMMY1", "--mode", "%dx%d" % SECOND,
                                                                   "--right-of", "DUMMY0"]):
        result = subprocess.run(["xrandr"] + command, env=x.env, capture_output=True, text=True)
        if result.returncode != 0:
            fail("xrandr %s: %s" % (" ".join(command), result.stderr.strip()))
    x.width, x.height = SMALL[0] + SECOND[0], SMALL[1]
    left = SMALL[0]

    def on_second(g):
        return (windowed(g) and g[0] >= left and g[1] >= 0 and g[0] + g[2] <= left + SECOND[0]
                and g[1] + g[3] <= SECOND[1])

    x.xdo("windowmove", wid, left + 40, 40)
    placed = settled(x, wid, on_second, "the window placed again on the %d x %d monitor" % SECOND)
    x.layout = (placed[0], placed[1], placed[2] // 640)
    x.wait_for_screen(S.is_title, 10, "the title in the window on the second monitor")
    x.keep("window-second-monitor", x.screen_shot())
    P.click_through_title(x, "the window on the second monitor")
    P.log("window on the %d x %d monitor: %s" % (SECOND + (placed,)))


def main():
    wm = sys.argv[1:] == ["openbox"]
    xsession.require_tools("xrandr")
    xsession.run("desktop-change" + ("-openbox" if wm else ""), changes, width=BIG[0], height=BIG[1], xorg=True,
                 list_640=False, more_modes=[SMALL], window_manager=wm)


if __name__ == "__main__":
    main()
