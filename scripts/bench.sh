#!/usr/bin/env bash
# `make bench`: zarvo-bench in full on an Xvfb desktop of 640 x 480 of its own; then the
# presents and the race ticks in the window (with the headless tick they are judged against,
# and the X server's CPU, ZARVO_X_SERVER_PID) on a desktop of 2560 x 1440, big enough for the
# image scaled by 3, at the scales 1, 2 and 3 forced in one run (so that each scaled one is
# judged against the unscaled one of the same run) and full screen; then full screen on 1280 x 960 (scaled by 2), for the record. Each
# run judges the goals it measured; the last lines gather those verdicts. Sound goes to SDL's
# dummy driver, which mixes at the real rate without a sound card. Without Xvfb only the
# figures that need no display are measured.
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
for screen in 640x480 2560x1440 1280x960; do
    start_xvfb "${screen}x24"
    export ZARVO_X_SERVER_PID=$xvfb_pid  # its CPU is the player's too
    echo
    echo "== a ${screen} desktop"
    case $screen in
        640x480) filter='-BM_PresentAtScale|BM_RaceTickInWindowAtScale' ;;  # they need the big desktop
        2560x1440) filter='BM_FrameCopy|BM_RaceTick16Scrolling|BM_PresentAtScale|BM_PresentFullScreen|BM_RaceTickInWindowAtScale' ;;
        *) filter='BM_FrameCopy|BM_PresentFullScreen' ;;
    esac
    "$bench" --benchmark_filter="$filter" | tee "$work/$screen.txt"
    [ "${PIPESTATUS[0]}" = 0 ] || status=1
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
done

echo
echo "Goals of this make bench (each from the figures of one run):"
for screen in 640x480 2560x1440 1280x960; do
    sed -n '/^Goals, from this run:/,/^$/p' "$work/$screen.txt" | grep -E ' (met|NOT met)$' |
        sed "s/\$/   (the $screen run)/"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
