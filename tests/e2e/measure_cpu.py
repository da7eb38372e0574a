#!/usr/bin/env python3
"""The game's CPU with an audio device open (SDL's dummy driver mixes at the real rate): the
title left idle and a race, 10 s each, user + sys time of the whole process from /proc.

    ZARVO_GAME_DIR=build python3 tests/e2e/measure_cpu.py [WIDTHxHEIGHT [--scaled-by-us]]

On Xvfb's 640 x 480 screen, or full screen on a desktop of the size given (Xorg's dummy driver,
as root); --scaled-by-us starts that server without RENDER, so that the game scales the image
itself as it does where the server cannot.

Plays twice with one cache folder: the first run renders the music, the second finds it cached.
Not a test: it prints figures for the README.
"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play_game as P  # noqa: E402
import xsession  # noqa: E402

TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def measure(x):
    x.layout = P.full_screen_layout(x.width, x.height)
    P.first_start(x)
    pid = x.game.pid
    time.sleep(3)
    before, start = cpu_seconds(pid), time.time()
    time.sleep(10)
    print("title idle: %.2f %% of one core" % ((cpu_seconds(pid) - before) * 100 / (time.time() - start)), flush=True)
    P.to_race_card(x, keep=False)
    ready = P.start_race(x)
    time.sleep(2)
    before, start = cpu_seconds(pid), time.time()
    P.ride(x, ready, seconds=10)
    print("race: %.2f %% of one core" % ((cpu_seconds(pid) - before) * 100 / (time.time() - start)), flush=True)
    P.quit_with_alt_f4(x)


if __name__ == "__main__":
    desktop = {}
    if len(sys.argv) > 1:
        width, height = (int(n) for n in sys.argv[1].split("x"))
        desktop = {"width": width, "height": height, "xorg": True, "list_640": False}
        if "--scaled-by-us" in sys.argv[2:]:
            desktop["server_args"] = ["-extension", "RENDER"]
    with tempfile.TemporaryDirectory() as cache:
        for label in ("first start, the music rendering", "the music cached"):
            print("--", label, flush=True)
            try:
                xsession.run("measure", measure, env={"SDL_AUDIODRIVER": "dummy", "XDG_CACHE_HOME": cache}, **desktop)
            except SystemExit as e:
                if e.code not in (0, None):
                    raise
