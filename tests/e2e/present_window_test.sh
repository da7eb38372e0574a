#!/usr/bin/env bash
# Runs the present test ($1) on Xvfbs of its own: as the server comes (the image through shared
# memory, scaled by the server), without MIT-SHM (through the socket) and without RENDER (scaled
# by us). The screen leaves black borders around the image at x3.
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
cleanup() {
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
exit $status
