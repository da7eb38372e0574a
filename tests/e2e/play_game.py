#!/usr/bin/env python3
"""Plays the real game in a virtual X server as a player would, and checks every screen.

    play_game.py career   first run, a career's first race ridden to the end, its result and
                          the next screen, Esc from a race, the whole tutorial, Alt+F4
    play_game.py window   a 1280 x 1024 Xvfb screen: full screen x2, F11 to a window and back
    play_game.py desktop-WxH[-640][-openbox]
                          the same on Xorg's dummy driver, 640 x 480 listed too or not
    play_game.py openbox  under a window manager, where Alt+F4 is a close request
    play_game.py focus    another window takes the focus mid-race, and gives it back
    play_game.py keys     the menus from the keyboard, and the pause
    play_game.py ghost    a race kept, on the shelf (R), then its card again: G, and the ghost on the course map
    play_game.py sound    SDL's disk audio driver: the title music, its pause in the race, its loop
    play_game.py levels   the same with the game's own music and sounds: peaks and loudness

Screenshots are kept in ${ZARVO_GAME_DIR}/e2e/<run>/. Exit 77 (skipped) without the game or the
X tools.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import screens as S  # noqa: E402
import xsession  # noqa: E402
from xsession import fail  # noqa: E402

# The first race of the sprint line: 1200 m, cleared by finishing in the first two.
FIRST_RACE_METRES = 1200
FIRST_RACE_PLACES_TO_CLEAR = 2


def log(message):
    print(message, flush=True)


# ---- from the first start to the race card ----

def first_start(x):
    """The first run in a fresh folder: the first-run window, OK, the title."""
    x.start_game()
    shot = x.wait_for_screen(S.intro_shown, 20, "the first-run window shows its OK button")
    log("first-run window up %.1f s after the start" % (time.time() - x.started))
    # Where the window stands now is where every click is aimed from: each click checks it.
    wid = game_window(x)
    x.watch_window(wid, x.settled_geometry(wid, 10, "the game's window holds still"))
    x.keep("01-first-run")
    if os.path.exists(x.save_path()):
        fail("the save file was written before OK was pressed")
    x.click((640 - 389) // 2 + 8 + 184, (480 - 200) // 2 + 160 + 16)
    x.wait_until(lambda: os.path.exists(x.save_path()), 5, "OK has written the save file")
    shot = x.wait_for_screen(lambda s: not S.intro_shown(s) and S.is_title(s), 5, "the title without the window")
    S.check_title(shot)
    x.keep("02-title")
    if not x.cursor_visible():
        fail("the pointer is hidden on the title")
    return shot


def to_race_card(x, keep=True):
    """Title → "ゲームスタート　難易度：低" → "短距離路線" → "決定" → the first horse → "決定"."""
    x.click(320, 280 + 16)
    before = x.wait_for_screen(lambda s: S.button_at(s, 10, 40, 620) and not S.is_title(s), 10,
                               "the scenario selection")
    for i in range(5):
        S.expect_button(before, 10, 40 + 33 * i, 620, "scenario button %d" % i)
    S.no_button(before, 10, 205, 620, "the world challenge before the other five are cleared")
    S.no_button(before, 250, 440, 380, "決定 before a scenario is picked")
    if keep:
        x.keep("03-scenario-select")

    x.click(320, 40 + 16)
    shot = x.wait_for_screen(lambda s: S.button_at(s, 250, 440, 380), 5, "the scenario's details and 決定")
    S.check_framed_box(shot, before, 10, 250, 200, 470, [(150, 460), (195, 440)], "the races panel")
    S.check_framed_box(shot, before, 250, 250, 450, 370, [(440, 255), (445, 365)], "the horses panel")
    if keep:
        x.keep("04-scenario-details")

    x.click(440, 440 + 16)
    before = x.wait_for_screen(lambda s: S.button_at(s, 550, 440, 80) and S.button_at(s, 10, 50, 620), 10,
                               "the horse selection")
    for k in range(5):
        S.expect_button(before, 10, 50 + 33 * k, 620, "horse button %d" % k)
    S.no_button(before, 250, 440, 300, "決定 before a horse is picked")
    if keep:
        x.keep("05-horse-select")

    x.click(320, 50 + 16)
    shot = x.wait_for_screen(lambda s: S.button_at(s, 250, 440, 300) and s.px(338, 300) == S.WHITE, 5,
                             "the horse's details, its gallop and 決定")
    S.check_framed_box(shot, before, 10, 250, 200, 330, [(195, 255), (195, 325)], "the horse's details panel")
    S.check_framed_box(shot, before, 339, 250, 541, 410, [], "the gallop panel")
    if keep:
        x.keep("06-horse-details")

    x.click(400, 440 + 16)
    return wait_for_card(x, "07-race-card" if keep else None)


def wait_for_card(x, keep_as):
    shot = x.wait_for_screen(S.is_race_card, 15, "the race card")
    k = S.check_race_card(shot)
    # The player's row blinks: framed in white on every second step of 80 ms. A slow screenshot
    # can land on the black step several times running, so look until one lands on the white.
    shot = x.wait_for_screen(lambda s: S.card_player_row(s, k) is not None, 20,
                             "a row of the race card is framed in white")
    player = S.card_player_row(shot, k)
    if keep_as:
        x.keep(keep_as)
    log("race card: %d runners, the player in gate %d" % (k + 1, player + 1))
    return shot, k, player


# ---- the race ----

class Ride:
    """What the rider saw of one race."""

    def __init__(self):
        self.ready = None
        self.lanes = []       # (phase, lane) from the white frame round the horse
        self.dots = []        # map dot positions
        self.reach = []       # (whips given, how far the stamina bar's colours reach)
        self.result = None
        self.last = None


def start_race(x, keep_as=None):
    x.click(320, 440 + 16)
    # The panels show first; the field in the gate and the map's disc a moment later.
    shot = x.wait_for_screen(lambda s: S.race_panels_shown(s) and S.map_dot(s) is not None, 10,
                             "the race screen with the field in the gate")
    S.check_race_panels(shot, "the race screen")
    if keep_as:
        x.keep(keep_as)
    if x.cursor_visible():
        fail("the pointer shows over the race screen")
    return shot


def ride(x, ready, seconds=None, keep_prefix=None, after_whips=None):
    """Rides: the mouse up and down before every tick, out and then in, both whips in the last
    480 metres. Until the result shows, or for `seconds` after the start. `after_whips(x)` is
    called once the stamina bar shows both whips taken."""
    r = Ride()
    r.ready = ready
    ready_map = S.map_region(ready)
    dot = S.map_dot(ready)
    if dot is None:
        fail("no position disc on the course map at the start")
    r.dots.append(dot)
    started = time.time()
    steer, phase, whips, whip_time = 560, "out", 0, 0
    step = 0
    kept_running = False
    while True:
        step += 1
        now = time.time() - started
        if seconds is not None and now > seconds:
            break
        if now > 150:
            fail("the race did not end within 150 s")
        # Twice a tick, so that every tick sees the pointer away from the centre line.
        x.move(steer, 215 if step % 2 else 265)
        time.sleep(0.035)
        if step % 3:
            continue
        shot = x.shot()
        if S.is_result(shot):
            r.result = shot
            break
        r.last = shot
        if S.same_share(ready_map, S.map_region(shot)) < 0.8:
            fail("the course map box is not shown during the race")
        dot = S.map_dot(shot)
        if dot is not None:
            r.dots.append(dot)
        lane = S.player_marker_lane(shot)
        if lane is not None:
            r.lanes.append((phase, lane))
        r.reach.append((whips, S.spurt_bar_reach(shot)))
        if after_whips and any(w == 2 and reach in (289, 290) for w, reach in r.reach):
            after_whips(x)
            after_whips = None
        if step % 30 == 0 and x.cursor_visible():
            # The race may have ended since the screenshot: the result brings the arrow back.
            ended = None
            for _ in range(20):
                later = x.shot()
                if S.is_result(later):
                    ended = later
                    break
                time.sleep(0.05)
            if ended is None:
                fail("the pointer shows during the race")
            r.result = ended
            break
        if keep_prefix and not kept_running and now > 6:
            x.keep(keep_prefix + "-running")
            kept_running = True
        # Out for a few seconds, then towards the rail.
        if phase == "out" and (now > 6 or any(l > r.lanes[0][1] + 2 for p, l in r.lanes if p == "out")):
            steer, phase = 80, "in"
        # The last 480 metres: the disc on the home straight from map x 184 on.
        if dot is not None and dot[0] >= 190 and abs(dot[1] - 70) < 2:
            if phase != "home":
                steer, phase = 320, "home"
                if keep_prefix:
                    x.keep(keep_prefix + "-final-stretch")
            if whips == 0:
                x.xdo("click", 1)  # the shoulder whip
                whips, whip_time = 1, time.time()
            elif whips == 1 and time.time() - whip_time > 0.6:
                x.xdo("click", 3)  # the whip, in a later decision
                whips = 2
    return r


def check_ride(r):
    outs = [l for p, l in r.lanes if p == "out"]
    ins = [l for p, l in r.lanes if p == "in"]
    if not outs or max(outs) <= outs[0]:
        fail("steering outwards never moved the horse out (lanes %s)" % outs)
    if not ins or min(ins) >= max(outs):
        fail("steering inwards never moved the horse in (lanes %s)" % ins)
    xs = [d[0] for d in r.dots]
    if any(b < a - 1 for a, b in zip(xs, xs[1:])):
        fail("the position disc went backwards: %s" % xs)
    # Both whips taken: the bar holds 100, then 150, then 200 (blue up to x 189, 239, 289).
    before = [reach for w, reach in r.reach if w == 0]
    after = [reach for w, reach in r.reach if w == 2]
    if not before or max(before) > 190:
        fail("the stamina bar reaches x %s before any whip" % (max(before) if before else "?"))
    if not after or max(after) not in (289, 290):  # 290: red over it all, with 200 stamina
        fail("after both whips the stamina bar reaches x %s, not 289" % (max(after) if after else "?"))
    log("ride: lanes out %d→%d, in →%d; whips: bar to x %d" % (outs[0], max(outs), min(ins), max(after)))


def check_after_race(x, shot, race_map, what):
    if S.same_share(race_map, S.map_region(shot)) > 0.2:
        fail("the course map box is still shown on " + what)
    if not x.cursor_visible():
        fail("the pointer is still hidden on " + what)


# ---- the runs ----

def career(x):
    first_start(x)
    card, k, player = to_race_card(x)
    card_colours = sorted(S.card_row_colour(card, i) for i in range(k + 1))
    you = S.rider_mask(card, 350, player, S.card_row_colour(card, player))

    ready = start_race(x, "08-race-ready")
    if S.map_dot(ready) != (round((0 - FIRST_RACE_METRES + 1400) / 5), 70):
        fail("the disc at the start is at %s, not at map (40, 70)" % (S.map_dot(ready),))
    r = ride(x, ready, keep_prefix="09-race")
    check_ride(r)

    result = r.result
    x.keep("10-result")
    colours = S.check_result(result, k)
    if sorted(colours) != card_colours:
        fail("the result's rows are not the card's runners: %s" % [S.hex6(c) for c in colours])
    places = [p for p in range(k + 1) if S.rider_mask(result, 372, p, colours[p]) == you]
    if len(places) != 1:
        fail("the player's row (ＹＯＵ) is found at places %s of the result" % places)
    place = places[0] + 1
    check_after_race(x, result, S.map_region(r.ready), "the result screen")
    log("result: the player finished %d of %d" % (place, k + 1))

    x.click(320, 440 + 16)
    if place <= FIRST_RACE_PLACES_TO_CLEAR:
        x.wait_for_screen(S.is_race_card, 15, "the next race's card (Next Race)")
        card, k, player = wait_for_card(x, "11-next-race-card")
    else:
        x.wait_for_screen(S.is_career_end, 10, "the career end (Game over...)")
        x.keep("11-career-end")
        x.click(320, 440 + 16)
        x.wait_for_screen(S.is_title, 10, "the title after the career end")
        card, k, player = to_race_card(x, keep=False)

    # Esc from inside a race.
    ready = start_race(x)
    r = ride(x, ready, seconds=4)
    x.keep("12-second-race")
    x.key("Escape")
    shot = x.wait_for_screen(S.is_title, 10, "the title after Esc in the race")
    S.check_title(shot)
    check_after_race(x, shot, S.map_region(ready), "the title after Esc")
    x.keep("13-title-after-esc")

    # The tutorial, played to its end. Timed from the click, which comes before its first tick
    # however late a screenshot sees it.
    began = time.time()
    x.click(320, 400 + 16)
    shot = x.wait_for_screen(S.is_tutorial, 10, "the tutorial")
    S.check_race_panels(shot, "the tutorial")
    S.check_panel(shot, 17, 37, 622, 103, "the tutorial's message panel")
    # The first tick puts the disc on the map at x 140, and each tick (10 a second) moves it one
    # pixel on: a screenshot seen late on a busy machine finds it as far on as the ticks since
    # the click, never farther, never behind the start.
    shot = x.wait_for_screen(lambda s: S.map_dot(s) is not None, 5, "the tutorial's first tick")
    ticks_since_click = (time.time() - began) * 10
    dot = S.map_dot(shot)
    if dot is None or not 138 <= dot[0] <= 142 + ticks_since_click or dot[1] != 70:
        fail("the tutorial's course map disc is at %s, %.1f ticks after the click, not on from (140, 70)"
             % (dot, ticks_since_click))
    x.keep("14-tutorial")
    tutorial_map = S.map_region(shot)
    shot = x.wait_for_screen(lambda s: S.highlight_round_direction_box(s) > 4, 10,
                             "the red oval round the direction box")
    x.keep("15-tutorial-highlight")
    shot = x.wait_for_screen(S.is_title, 80, "the title after the tutorial's last page")
    took = time.time() - began
    if not 57 <= took <= 80:
        fail("the tutorial took %.1f s, not about 57.5 s (575 ticks)" % took)
    S.check_title(shot)
    check_after_race(x, shot, tutorial_map, "the title after the tutorial")
    x.keep("16-title-after-tutorial")
    log("tutorial: %.1f s to the title" % took)

    quit_with_alt_f4(x)


def ghost(x):
    """A race ridden and kept: R on the title lists it on the shelf, and Esc leaves it. Then its
    card again: G says the ghost is on, and in the race, the player left in the gate, the
    ghost's faint disc runs on along the course map."""
    first_start(x)
    to_race_card(x, keep=False)
    ride(x, start_race(x))
    x.key("Escape")
    x.wait_for_screen(S.is_title, 10, "the title after the result")

    shelf_ground, chosen_row = 0x080C14, 0x283C78
    row = [(px, py) for py in range(48, 71) for px in range(4, 636)]

    def shelf_listed(s):
        # The page's dark ground, and the one ride kept as its first row, chosen, its race named.
        if s.px(320, 300) != shelf_ground or s.px(320, 48 + 26 + 10) != shelf_ground:
            return False
        inks = [s.px(px, py) for px, py in row]
        return inks.count(chosen_row) >= len(row) // 2 and inks.count(S.WHITE) >= 30

    x.key("r")
    x.wait_for_screen(shelf_listed, 5, "the replay shelf listing the race just kept")
    x.keep("17-shelf")
    x.key("Escape")
    x.wait_for_screen(S.is_title, 5, "the title after Esc on the shelf")
    to_race_card(x, keep=False)
    before = x.shot()
    band = [(px, py) for py in range(398, 422) for px in range(150, 490)]

    def line_on(s):
        # The line turns from grey to white ink.
        return sum(1 for px, py in band if s.px(px, py) == S.WHITE and before.px(px, py) != S.WHITE) >= 30

    x.key("g")
    x.wait_for_screen(line_on, 5, "the card's line saying the ghost is on")
    x.keep("18-ghost-card")
    ready = start_race(x)

    def half_blue(colour):
        return ((colour & 0xFEFEFE) >> 1) + (S.BLUE >> 1)

    def disc(s):
        # The course map's ground stays as it was at the gate; only the ghost lights it half blue.
        return [(px, py) for py in range(S.MAP_TOP, S.MAP_TOP + S.MAP_HEIGHT)
                for px in range(S.MAP_LEFT, S.MAP_LEFT + S.MAP_WIDTH)
                if s.px(px, py) != ready.px(px, py) and s.px(px, py) == half_blue(ready.px(px, py))]

    first = x.wait_for_screen(lambda s: len(disc(s)) >= 40, 10, "the ghost's disc on the course map")
    start = min(disc(first))[0]
    later = x.wait_for_screen(lambda s: len(disc(s)) >= 40 and min(disc(s))[0] > start + 10, 15,
                              "the ghost's disc further along the map")
    x.keep("19-ghost-race")
    if S.map_dot(later) != S.map_dot(ready):
        fail("the player's disc moved from the gate at %s to %s with nobody riding" %
             (S.map_dot(ready), S.map_dot(later)))
    x.key("Escape")
    x.wait_for_screen(S.is_title, 10, "the title after Esc in the race")
    quit_with_alt_f4(x)


def click_through_title(x, what):
    """The first title button opens the scenario selection: the click was mapped right."""
    x.click(320, 280 + 16)
    x.wait_for_screen(lambda s: S.button_at(s, 10, 40, 620) and not S.is_title(s), 10,
                      "the scenario selection from a click on " + what)
    x.key("Escape")
    x.wait_for_screen(S.is_title, 10, "the title after Esc on " + what)


def wait_until_race_held(x):
    """The map's disc once it has stood still for a second and a half: the race is held."""
    seen = {"dot": None, "since": time.time()}

    def settled():
        dot = S.map_dot(x.shot())
        if dot != seen["dot"]:
            seen["dot"], seen["since"] = dot, time.time()
        return dot is not None and time.time() - seen["since"] > 1.5

    x.wait_until(settled, 15, "the race stands still without the focus")
    return seen["dot"]


def quit_with_alt_f4(x, close_request=False):
    """Alt+F4 (the window manager turns it into a close request): status 0, progress saved."""
    os.remove(x.save_path())
    x.move(320, 240)  # the keys go to the window under the pointer when nothing has the focus
    x.key("alt+F4")
    status = x.wait_for_exit(10)
    if status != 0:
        fail("the game ended with status %d after Alt+F4" % status)
    if not os.path.exists(x.save_path()):
        fail("Alt+F4 did not write the save file")
    with open(x.save_path(), "rb") as f:
        lines = f.read().split(b"\r\n")
    if len(lines) != 7 or lines[6] != b"" or not all(line.strip().isdigit() for line in lines[:6]):
        fail("the save file holds %r, not six numbers" % lines)
    log("Alt+F4%s: status 0, the save file holds %s" % (" (a close request)" if close_request else "",
                                                         [int(line) for line in lines[:6]]))


def game_window(x):
    found = subprocess.run(["xdotool", "search", "--name", "^Zarvo$"], env=x.env, capture_output=True,
                           text=True).stdout.split()
    if len(found) != 1:
        fail("%d windows named Zarvo" % len(found))
    return found[0]


def window_state(x, wid):
    return subprocess.run(["xprop", "-id", wid, "_NET_WM_STATE", "_NET_FRAME_EXTENTS"], env=x.env,
                          capture_output=True, text=True).stdout


def check_borders(x, screen, what):
    """Black all round the image, and the image's pixels whole squares."""
    left, top, scale = x.layout
    right, bottom = left + 640 * scale, top + 480 * scale
    points = [(0, 0), (x.width - 1, x.height - 1), (left - 1, top + 5), (right, bottom - 5), (left + 5, top - 1),
              (right - 5, bottom), (x.width // 2, 0), (0, x.height // 2)]
    for px, py in points:
        if 0 <= px < x.width and 0 <= py < x.height and not (left <= px < right and top <= py < bottom):
            if screen.px(px, py) != S.BLACK:
                fail("%s: (%d, %d) outside the image is %s, not black" % (what, px, py, S.hex6(screen.px(px, py))))
    for ix, iy in ((10, 296), (629, 310), (14, 312), (320, 100)):
        colour = screen.px(left + ix * scale, top + iy * scale)
        for dx in range(scale):
            for dy in range(scale):
                if screen.px(left + ix * scale + dx, top + iy * scale + dy) != colour:
                    fail("%s: image pixel (%d, %d) is not a %d x %d square" % (what, ix, iy, scale, scale))


def full_screen_layout(width, height):
    scale = max(1, min(width // 640, height // 480))
    return (width - 640 * scale) // 2, (height - 480 * scale) // 2, scale


def on_a_desktop(x):
    """Full screen on a desktop of its own size, whatever modes it lists: the image at the
    largest whole factor, centred, black around, and clicks where they should be; F11 makes it
    a window at a whole factor, never kept on top, and back."""
    x.layout = full_screen_layout(x.width, x.height)
    first_start(x)
    wid, geometry = x.watched
    if geometry != (0, 0, x.width, x.height):
        fail("the full-screen window is at %s, not covering the %d x %d screen" % (geometry, x.width, x.height))
    check_borders(x, x.screen_shot(), "full screen")
    x.keep("02-full-screen", x.screen_shot())
    x.click(320, 280 + 16)
    x.wait_for_screen(lambda s: S.button_at(s, 10, 40, 620) and not S.is_title(s), 10, "the scenario selection")
    x.key("Escape")
    x.wait_for_screen(S.is_title, 10, "the title after Esc")

    # F11: a window at a whole factor, centred, framed by the window manager when there is one.
    # A framed 640 x 480 window cannot fit a 640 x 480 screen: there alone the window is taken
    # where it holds still, off the screen's edge, and only the title's first button is looked
    # for in what the screen shows of it.
    cut_off = x.window_manager and (x.width, x.height) == (640, 480)
    x.key("F11")

    def windowed(g):
        if "_NET_WM_STATE_FULLSCREEN" in window_state(x, wid) or g[2] % 640 or g[2] * 3 != g[3] * 4:
            return False
        if not x.window_manager:
            # With nobody to frame it, the window is the image's own rectangle, centred.
            left, top, scale = full_screen_layout(x.width, x.height)
            return g == (left, top, 640 * scale, 480 * scale)
        return cut_off or x.fits(g)

    def title_seen():
        if not cut_off:
            return S.is_title(x.shot())
        # The title's first button, both ends of it, and the place of the click on the screen.
        screen = x.screen_shot()
        points = [x.to_screen(px, 296) for px in (14, 320, 625)]
        if not all(0 <= p[0] < x.width and 0 <= p[1] < x.height for p in points):
            return False
        return all(screen.px(*p) == S.FACE for p in (points[0], points[2]))

    # The window manager shows the window at short-lived places before its own: the layout is
    # taken from a geometry that two reads agree on and that fits the screen, and holds only when
    # the title is seen there and the window is still there after the screenshot.
    reads = [None]

    def title_in_window():
        g = x.window_geometry(wid)
        settled = g == reads[-1] and windowed(g)
        reads[-1] = g
        if not settled:
            return False
        x.layout = (g[0], g[1], g[2] // 640)
        return title_seen() and x.window_geometry(wid) == g

    x.wait_until(title_in_window, 10, "the title in the window, placed")
    geometry = reads[-1]
    x.watch_window(wid, geometry)
    state = window_state(x, wid)
    if "_NET_WM_STATE_ABOVE" in state:
        fail("the window is kept on top: " + state)
    if x.window_manager and "_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0" in state:
        fail("the window has no frame: " + state)
    x.keep("03-window", x.screen_shot())
    log("window: %d x %d at (%d, %d), scale %d" % (geometry[2], geometry[3], geometry[0], geometry[1],
                                                    geometry[2] // 640))
    x.click(320, 280 + 16)
    if not cut_off:
        x.wait_for_screen(lambda s: S.button_at(s, 10, 40, 620) and not S.is_title(s), 10,
                          "the scenario selection from the window")

    # Alt+Enter: full screen again, on the same screen the player left.
    x.key("alt+Return")
    geometry = x.settled_geometry(wid, 10, "full screen again", lambda g: g == (0, 0, x.width, x.height))
    x.watch_window(wid, geometry)
    x.layout = full_screen_layout(x.width, x.height)
    x.wait_for_screen(lambda s: S.button_at(s, 10, 40, 620) and not S.is_title(s), 10,
                      "the scenario selection, full screen again")
    check_borders(x, x.screen_shot(), "full screen again")
    x.key("Escape")
    x.wait_for_screen(S.is_title, 10, "the title after Esc")
    quit_with_alt_f4(x, close_request=x.window_manager)


def focus_away(x):
    """Another window takes the focus mid-race: the race stands still and the pointer is the
    player's; back in the game the race goes on."""
    first_start(x)
    to_race_card(x, keep=False)
    ready = start_race(x)
    start = S.map_dot(ready)

    def urged_away():
        # A horse leaves the gate when urged: the mouse pushed up and down.
        x.xdo("mousemove_relative", "--", 0, -30)
        x.xdo("mousemove_relative", "--", 0, 30)
        return S.map_dot(x.shot()) not in (None, start)
    x.wait_until(urged_away, 10, "the race under way")
    wid = game_window(x)
    other = subprocess.Popen(["xmessage", "-geometry", "200x80+20+20", "away"], env=x.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=xsession._die_with_us)
    try:
        found = []
        x.wait_until(lambda: found.extend(subprocess.run(["xdotool", "search", "--class", "Xmessage"], env=x.env,
                                                         capture_output=True, text=True).stdout.split()) or found,
                     10, "the other window is up")
        x.xdo("windowactivate", found[0])
        # Held: the disc stops and stays.
        held = wait_until_race_held(x)
        x.keep("20-race-held", x.screen_shot())
        # The pointer goes where the player puts it, and stays there.
        x.xdo("mousemove", 600, 400)
        time.sleep(0.3)
        where = subprocess.run(["xdotool", "getmouselocation"], env=x.env, capture_output=True, text=True).stdout
        if not where.startswith("x:600 y:400 "):
            fail("the pointer was taken back without the focus: " + where.strip())
        x.xdo("windowactivate", wid)
        x.wait_for_screen(lambda s: S.map_dot(s) not in (None, held), 10, "the race going on with the focus back")
        log("focus: the race held at map %s and went on" % (held,))
    finally:
        other.terminate()
        other.wait()
    x.key("Escape")
    x.wait_for_screen(S.is_title, 10, "the title after Esc in the race")
    quit_with_alt_f4(x, close_request=True)


def focus_frame_on(shot, left, top):
    """The dotted focus frame on the button whose top-left corner is (left, top): every other
    pixel of its top edge, four pixels inside the button's, on the face."""
    return all(shot.px(left + k, top + 4) == (S.BLACK if k % 2 == 0 else S.FACE) for k in range(4, 12))


def title_with_focus(shot, focused):
    """The title's five buttons, the dotted frame on the `focused` one alone."""
    return all(shot.px(600, t + 16) == S.FACE and focus_frame_on(shot, 10, t) == (i == focused)
               for i, t in enumerate(S.TITLE_TOPS))


def keys(x):
    """The keyboard alone, through SDL as a player's keys come: Enter on the first-run window
    shows the focus on OK, a second Enter presses it; Tab and the arrows move the frame over the
    title's buttons, Enter presses the framed one; P and the Pause key hold the tutorial with
    the PAUSE mark shown and let it go on."""
    x.start_game()
    x.wait_for_screen(S.intro_shown, 20, "the first-run window shows its OK button")
    wid = game_window(x)
    x.watch_window(wid, x.settled_geometry(wid, 10, "the game's window holds still"))
    ok_left, ok_top = (640 - 389) // 2 + 8, (480 - 200) // 2 + 160
    x.key("Return")
    x.wait_for_screen(lambda s: focus_frame_on(s, ok_left, ok_top), 10, "the focus frame on OK")
    if os.path.exists(x.save_path()):
        fail("the first Enter pressed OK")
    x.key("Return")
    x.wait_until(lambda: os.path.exists(x.save_path()), 5, "Enter on OK has written the save file")
    x.wait_for_screen(lambda s: not S.intro_shown(s) and title_with_focus(s, 0), 10,
                      "the title, the focus on its first button")
    for key, focused in (("Tab", 1), ("Down", 2), ("Right", 3), ("shift+Tab", 2), ("Up", 1), ("Left", 0),
                         ("Left", 4), ("Tab", 0), ("Tab", 1)):
        x.key(key)
        x.wait_for_screen(lambda s: title_with_focus(s, focused), 10, "%s: the focus on button %d" % (key, focused))
    x.keep("02-title-focus")
    x.key("Return")
    x.wait_for_screen(lambda s: s.px(600, 56) == S.FACE and s.px(600, 296) != S.FACE and focus_frame_on(s, 10, 40),
                      10, "Enter: the scenario selection, the focus on its first button")
    x.key("Escape")
    x.wait_for_screen(lambda s: title_with_focus(s, 0), 10, "the title after Esc")

    # The tutorial, paused and going on.
    x.key("Up")
    x.key("Up")
    x.wait_for_screen(lambda s: title_with_focus(s, 3), 10, "the focus on the tutorial's button")
    x.key("space")
    x.wait_for_screen(lambda s: S.is_tutorial(s) and S.map_dot(s) is not None, 10, "the tutorial")

    def mark_shown(s):
        # The PAUSE mark: a black box with white edges at the top in the middle, 38 x 18 from
        # (301, 8), white text inside.
        return (s.px(301, 16) == S.WHITE and s.px(338, 16) == S.WHITE and s.px(320, 8) == S.WHITE
                and s.px(302, 16) == S.BLACK and S.WHITE in s.row(16, 305, 334))

    for pause, go_on in (("p", "p"), ("Pause", "Pause")):
        x.key(pause)
        seen = {"dot": None, "since": time.time()}

        def settled():
            s = x.shot()
            dot = S.map_dot(s)
            if dot != seen["dot"] or not mark_shown(s):
                seen["dot"], seen["since"] = dot, time.time()
            return dot is not None and time.time() - seen["since"] > 1.5
        x.wait_until(settled, 15, "%s: the tutorial stands still with the PAUSE mark" % pause)
        x.keep("03-paused-" + pause)
        held = seen["dot"]
        x.key(go_on)
        x.wait_for_screen(lambda s: S.map_dot(s) not in (None, held) and not mark_shown(s), 10,
                          "%s again: the tutorial going on without the mark" % go_on)
        log("%s: the tutorial held at map %s and went on" % (pause, held))
    x.key("Escape")
    x.wait_for_screen(lambda s: title_with_focus(s, 0), 10, "the title after Esc in the tutorial")
    quit_with_alt_f4(x)


def under_openbox(x):
    """The window manager manages the game's window, which covers the 640 x 480 screen, and
    keeps Alt+F4 for itself."""
    first_start(x)
    games = [w for w in x.managed_windows() if w[1] == "Zarvo"]
    if len(games) != 1:
        fail("the window manager does not manage one window named Zarvo: %s" % x.managed_windows())
    geometry = x.window_geometry(games[0][0])
    if geometry != (0, 0, 640, 480):
        fail("the game's window is at %s, not covering the screen" % (geometry,))
    card, k, player = to_race_card(x, keep=False)
    x.keep("07-race-card")
    quit_with_alt_f4(x, close_request=True)


RUNS = {
    "career": (career, {}),
    "window": (on_a_desktop, {"width": 1280, "height": 1024}),
    "openbox": (under_openbox, {"window_manager": True}),
    "focus": (focus_away, {"window_manager": True}),
    "keys": (keys, {}),
    "ghost": (ghost, {}),
}
# Desktops like real monitors' (Xorg's dummy driver): the size, whether 640 x 480 is listed too,
# and whether a window manager runs.
for w, h, listed, wm in ((640, 480, True, False), (640, 480, True, True), (1920, 1080, True, False),
                         (1920, 1080, False, False), (1920, 1080, True, True), (2560, 1440, False, False),
                         (2560, 1440, False, True)):
    RUNS["desktop-%dx%d%s%s" % (w, h, "-640" if listed and w != 640 else "", "-openbox" if wm else "")] = (
        on_a_desktop, {"width": w, "height": h, "xorg": True, "list_640": listed, "window_manager": wm})


def main():
    name = sys.argv[1] if len(sys.argv) > 1 else "career"
    if name == "sound":
        import sound_run
        scenario, args = sound_run.RUN
    elif name == "levels":
        import sound_run
        scenario, args = sound_run.LEVELS_RUN
    elif name in RUNS:
        scenario, args = RUNS[name]
    else:
        print(__doc__)
        sys.exit(2)
    xsession.run(name, scenario, **args)


if __name__ == "__main__":
    main()
