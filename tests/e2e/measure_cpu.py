#!/usr/bin/env python3
"""The game's CPU with an audio device open (SDL's dummy driver mixes at the real rate): the
title left idle and a race, 10 s each, user + sys time of the whole process from /proc.

    ZARVO_GAME_DIR=build python3 tests/e2e/measure_cpu.py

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
    with tempfile.TemporaryDirectory() as cache:
        for label in ("first start, the music rendering", "the music cached"):
            print("--", label, flush=True)
            try:
                xsession.run("measure", measure, env={"SDL_AUDIODRIVER": "dummy", "XDG_CACHE_HOME": cache})
            except SystemExit as e:
                if e.code not in (0, None):
                    raise
