#!/usr/bin/env python3
"""The X starter tries again when its Xvfb gives a display number and then goes away (as one
does that loses its display to another test's server finishing on a busy machine).

An Xvfb stand-in first in PATH names a display nobody serves and exits, the first time only;
then it hands over to the real one. Exit 77 (skipped) without Xvfb or the game folder.
"""

import os
import shutil
import stat
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import xsession  # noqa: E402

STAND_IN = """#!/bin/sh
# Answers on the -displayfd descriptor with a display no server has, then is gone.
if [ ! -e "{marker}" ]; then
    : >"{marker}"
    while [ $# -gt 0 ]; do
        if [ "$1" = -displayfd ]; then
            echo 97 >&"$2"
        fi
        shift
    done
    exit 1
fi
exec "{real}" "$@"
"""


def main():
    xsession.require_tools("Xvfb", "xdpyinfo")
    real = shutil.which("Xvfb")
    bin_dir = tempfile.mkdtemp(prefix="zarvo-xvfb-stand-in.")
    marker = os.path.join(bin_dir, "used")
    path = os.path.join(bin_dir, "Xvfb")
    with open(path, "w") as f:
        f.write(STAND_IN.format(marker=marker, real=real))
    os.chmod(path, stat.S_IRWXU)
    os.environ["PATH"] = bin_dir + os.pathsep + os.environ["PATH"]
    session = xsession.XSession("xsession-retry")
    ok = False
    try:
        session.start_x()
        if not os.path.exists(marker):
            xsession.fail("the stand-in was never started")
        ok = session.xvfb.poll() is None and session.env["DISPLAY"] != ":97"
        if not ok:
            print("FAIL: the session is on %s with its server %s" % (
                session.env["DISPLAY"], "gone" if session.xvfb.poll() is not None else "running"))
    except xsession.Failure as e:
        print("FAIL: " + str(e))
    finally:
        session.close()
        shutil.rmtree(session.shots_dir, ignore_errors=True)
        shutil.rmtree(bin_dir, ignore_errors=True)
    if ok:
        print("PASS: a vanished Xvfb was started again on %s" % session.env["DISPLAY"])
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
