#!/usr/bin/env python3
"""Plays careers of every scenario at every difficulty with zarvo-sim and holds the completion
rates to the table the README publishes (measured over 1,000 careers each).

    sim_balance.py ZARVO_SIM DATA_DIR README CAREERS

A rate farther from its published figure than chance allows over this many careers means the
game plays differently or the table is out of date. Exit 77 (skipped) without zarvo-sim.
"""

import math
import os
import re
import subprocess
import sys

PUBLISHED_CAREERS = 1000
# How many standard deviations a rate may stray: at four, a game that plays as published fails one
# in about sixteen thousand cells, and the seed is fixed, so it passes or fails the same every run.
Z_LIMIT = 4.0
ROW = re.compile(r"^\| (\S+) \| ([0-9.]+) % \| ([0-9.]+) % \| ([0-9.]+) % \|$")
DIFFICULTIES = ("low", "middle", "high")


def table(text):
    rows = {}
    for line in text.splitlines():
        m = ROW.match(line.strip())
        if m:
            rows[m.group(1)] = [float(v) / 100 for v in m.groups()[1:]]
    return rows


def main():
    sim, data, readme, careers = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    if not os.access(sim, os.X_OK) or not os.path.isdir(data):
        print("skipped: no zarvo-sim at %s or no Data folder at %s; build the game with 'make game'" % (sim, data))
        sys.exit(77)
    with open(readme, encoding="utf-8") as f:
        published = table(f.read().split("## Balance", 1)[-1])
    if len(published) != 6:
        print("FAIL: the README's balance table has %d scenarios, not 6" % len(published))
        sys.exit(1)
    run = subprocess.run([sim, "--all", "--careers", str(careers), "-j", "6", "--data", data],
                         capture_output=True, text=True)
    if run.returncode != 0:
        print(run.stdout + run.stderr)
        print("FAIL: zarvo-sim ended with status %d" % run.returncode)
        sys.exit(1)
    print(run.stdout.rstrip())
    if "over %d careers" % careers not in run.stdout:
        print("FAIL: zarvo-sim does not say it played %d careers per cell" % careers)
        sys.exit(1)
    measured = table(run.stdout)
    faults = []
    if sorted(measured) != sorted(published):
        faults.append("the scenarios are %s, the README has %s" % (sorted(measured), sorted(published)))
    pooled = [0.0 for _ in DIFFICULTIES]
    for scenario, rates in published.items():
        for d, p in enumerate(rates):
            got = measured.get(scenario, [math.nan] * 3)[d]
            # Both figures are samples: ours of `careers`, the published one of a thousand.
            spread = math.sqrt(max(p * (1 - p), 1 / careers) * (1 / careers + 1 / PUBLISHED_CAREERS))
            if not abs(got - p) <= Z_LIMIT * spread:
                faults.append("%s at %s: %.1f %%, published %.1f %% (allowed ±%.1f)"
                              % (scenario, DIFFICULTIES[d], 100 * got, 100 * p, 100 * Z_LIMIT * spread))
            pooled[d] += got
    # Over all scenarios a harder game is won less often.
    low, middle, high = (total / len(published) for total in pooled)
    if not low > middle > high:
        faults.append("over all scenarios low wins %.1f %% of careers, middle %.1f %%, high %.1f %%"
                      % (100 * low, 100 * middle, 100 * high))
    for fault in faults:
        print("FAIL: " + fault)
    if not faults:
        print("PASS: every rate within %.0f standard deviations of the README's; low %.1f %% > middle %.1f %% > "
              "high %.1f %%" % (Z_LIMIT, 100 * low, 100 * middle, 100 * high))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
