#!/usr/bin/env bash
# `make bench`: zarvo-bench in full on an Xvfb desktop of 2560 x 1440 of its own, big enough
# for the image scaled by 3, so that every goal (the scaled presents against the unscaled one
# among them) is judged from the figures of that one run; then the full-screen present again
# on desktops of 640 x 480 and 1280 x 960 (the image scaled by 1 and by 2), for the record.
# Sound goes to SDL's dummy driver, which mixes at the real rate without a sound card.
# Without Xvfb only the figures that need no display are measured.
set -u
bench=${1:-build/zarvo-bench}
[ -x "$bench" ] || { echo "no $bench; build it with 'make bench'"; exit 1; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

if ! command -v Xvfb >/dev/null || ! command -v xdpyinfo >/dev/null; then
    echo "Xvfb is missing (scripts/install-deps installs it): the real-window figures are skipped"
    env -u DISPLAY -u WAYLAND_DISPLAY "$bench"
    exit
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-bench-run.XXXXXX")
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "bench: $*"; exit 1; }
. "$(dirname "$0")/../tests/e2e/x_server.sh"

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
for screen in 2560x1440 640x480 1280x960; do
    start_xvfb "${screen}x24"
    if [ "$screen" = 2560x1440 ]; then
        echo "== a ${screen} desktop"
        "$bench" || status=1
    else
        echo
        echo "== a ${screen} desktop"
        "$bench" --benchmark_filter='BM_FrameCopy|BM_PresentFullScreen' || status=1
    fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
