#!/usr/bin/env bash
# Runs the present test ($1) on Xvfbs of its own: as the server comes (the image through shared
# memory, scaled by the server), without MIT-SHM (through the socket) and without RENDER (scaled
# by us), then as a client of a weston shown in an Xvfb. The screen leaves black borders around
# the image at x3.
# Exit 77 (skipped) when Xvfb is missing.
set -u
. "$(dirname "$0")/x_server.sh"
test_program=$1
for tool in Xvfb xdpyinfo; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing; run scripts/install-deps"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-present.XXXXXX")
xvfb_pid=
weston_pid=
cleanup() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# SDL's video start leaves a D-Bus buffer behind for good: no leak of ours.
printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

status=0
for run in "shared-memory" "through-the-socket -extension MIT-SHM" "scaled-by-us -extension RENDER"; do
    read -r expect options <<<"$run"
    echo "== $expect"
    # shellcheck disable=SC2086
    start_xvfb 2000x1500x24 $options
    ZARVO_EXPECT_PRESENT=$expect SDL_AUDIODRIVER=dummy "$test_program" || status=1
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
done
# A native Wayland client of a weston shown in an Xvfb, read back from the Xvfb.
if command -v weston >/dev/null; then
    echo "== wayland"
    start_xvfb 2000x1500x24
    mkdir -m 700 "$work/run"
    XDG_RUNTIME_DIR="$work/run" weston --backend=x11-backend.so --width=2000 --height=1500 --socket=zarvo-present \
        --use-pixman --idle-time=0 --log="$work/weston.log" >/dev/null 2>&1 &
    weston_pid=$!
    for _ in $(seq 1 200); do
        [ -S "$work/run/zarvo-present" ] && break
        kill -0 "$weston_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -S "$work/run/zarvo-present" ] || { cat "$work/weston.log"; fail "weston does not start"; }
    # SDL 2.26's Wayland driver and libdecor leave some of their own objects behind at SDL_Quit;
    # the slow unwinder sees through their frames to name them.
    printf 'leak:libSDL2-2.0.so\nleak:libdecor-0.so\n' >>"$work/lsan.supp"
    XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY=zarvo-present SDL_VIDEODRIVER=wayland ZARVO_EXPECT_PRESENT=wayland \
        ASAN_OPTIONS="fast_unwind_on_malloc=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" SDL_AUDIODRIVER=dummy "$test_program" ||
        status=1
    kill "$weston_pid" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
else
    echo "== wayland skipped: weston is missing; run scripts/install-deps"
fi
exit $status
