#!/usr/bin/env bash
# The real game in a virtual X server: first run, title screen, quit.
#
# Starts its own Xvfb, runs a fresh copy of the game folder (with no sound card, as on a build
# machine), answers the first-run window, checks the five title buttons on a screenshot, clicks
# "終了" and checks the exit status and the save file. Along the way it prints what it measured:
# start-up time and peak memory.
#
# Exit 77 (skipped) when the game or the X tools are missing.
set -u
. "$(dirname "$0")/x_server.sh"

game_dir=${ZARVO_GAME_DIR:-}
if [ -z "$game_dir" ] || [ ! -x "$game_dir/zarvo" ]; then
    echo "skipped: no game at \${ZARVO_GAME_DIR}/zarvo (${game_dir:-unset}); build it with 'make game'"
    exit 77
fi
for tool in Xvfb xdpyinfo xdotool import convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing; run scripts/install-deps"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-window.XXXXXX")
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    if [ -f "$work/game.log" ]; then
        echo "--- the game's output:"
        cat "$work/game.log"
    fi
    if [ -f "$work/shot.png" ]; then
        mkdir -p "${TMPDIR:-/tmp}/zarvo-window-failures"
        keep="${TMPDIR:-/tmp}/zarvo-window-failures/shot-$$.png"
        cp "$work/shot.png" "$keep" && echo "--- last screenshot kept at $keep"
    fi
    exit 1
}

now_ms() { date +%s%3N; }

# ---- a fresh copy of the game folder: no save file, its own lock ----
mkdir -p "$work/game" "$work/run"
chmod 700 "$work/run"
cp "$game_dir/zarvo" "$work/game/"
[ -d "$game_dir/Data" ] && cp -r "$game_dir/Data" "$work/game/"
# Its own runtime folder, so that a copy of the game running elsewhere does not hold our lock.
export XDG_RUNTIME_DIR="$work/run"
unset SDL_AUDIODRIVER SDL_VIDEODRIVER

# ---- no display: a clear message and status 1, nothing written ----
# Without a display SDL quietly falls back to its "offscreen" driver; "dummy" can be asked for.
for video in "" dummy; do
    (cd "$work/game" && exec env -u DISPLAY -u WAYLAND_DISPLAY ${video:+SDL_VIDEODRIVER=$video} timeout 10 ./zarvo) \
        >"$work/nodisplay.log" 2>&1
    nodisplay_status=$?
    grep -q "no display" "$work/nodisplay.log" && [ "$nodisplay_status" -eq 1 ] || {
        cat "$work/nodisplay.log"
        fail "without a display (video driver '${video:-default}') the game ended with status $nodisplay_status"
    }
done
[ -e "$work/game/Zarvo_01.Dat" ] && fail "a run without a display wrote the save file"

# ---- the X server ----
start_xvfb


face=C0C0C0       # a push button's face
intro_ground=D4D0C8  # the first-run window's light grey

started=$(now_ms)
(cd "$work/game" && exec ./zarvo) >"$work/game.log" 2>&1 &
game_pid=$!

# ---- first run: the window with its OK button, 389 x 200 in the middle of the screen ----
intro_left=$(((640 - 389) / 2))
intro_top=$(((480 - 200) / 2))
ok_x=$((intro_left + 8 + 184))
ok_y=$((intro_top + 160 + 16))
wait_for_pixel $((intro_left + 12)) $((intro_top + 160 + 16)) "$face" || fail "no first-run window with its OK button"
startup_ms=$(($(now_ms) - started))
[ "$(pixel $((intro_left + 3)) $((intro_top + 150)))" = "$intro_ground" ] ||
    fail "the first-run window's ground is $(pixel $((intro_left + 3)) $((intro_top + 150)))"
[ -e "$work/game/Zarvo_01.Dat" ] && fail "the save file was written before OK was pressed"

xdotool mousemove "$ok_x" "$ok_y" click 1
for _ in $(seq 1 250); do
    [ -e "$work/game/Zarvo_01.Dat" ] && break
    sleep 0.02
done
[ -e "$work/game/Zarvo_01.Dat" ] || fail "OK did not close the first-run window (no save file)"
for _ in $(seq 1 250); do
    shot
    [ "$(pixel $((intro_left + 3)) $((intro_top + 150)))" != "$intro_ground" ] && break
    sleep 0.02
done
[ "$(pixel $((intro_left + 3)) $((intro_top + 150)))" != "$intro_ground" ] || fail "the first-run window stays up after OK"

# ---- the title: five buttons from x 10 to 629, tops 280 .. 440, 33 high ----
tops=(280 320 360 400 440)
for top in "${tops[@]}"; do
    middle=$((top + 16))
    for x in 14 625; do
        [ "$(pixel $x $middle)" = "$face" ] || fail "button at top $top: ($x, $middle) is $(pixel $x $middle), not the face"
    done
    [ "$(pixel 10 $((top + 2)))" = FFFFFF ] || fail "button at top $top: no light left edge at x 10"
    [ "$(pixel 629 $((top + 30)))" = 000000 ] || fail "button at top $top: no dark right edge at x 629"
    [ "$(pixel 14 $((top + 32)))" = 000000 ] || fail "button at top $top: no dark bottom edge at y $((top + 32))"
    for outside in "5 $middle" "634 $middle" "14 $((top - 1))" "14 $((top + 33))"; do
        # shellcheck disable=SC2086
        colour=$(pixel $outside)
        [ "$colour" != "$face" ] || fail "button at top $top: ($outside) outside it has the face colour"
    done
done
[ "$(pixel 14 270)" != "$face" ] || fail "something button-like above the menu"
echo "title: five buttons in place"

# ---- measurements: start-up time, peak memory (tests/e2e/measure_cpu.py measures idle CPU) ----
peak_kb=$(awk '/^VmHWM/ {print $2}' "/proc/$game_pid/status")
echo "measured: start-up to the drawn title (first-run window up) ${startup_ms} ms (screenshot polling, +-30 ms)"
echo "measured: peak resident memory (VmHWM) ${peak_kb} kB"

# ---- a second copy leaves the first alone: it ends at once, with no window of its own ----
(cd "$work/game" && exec timeout 10 ./zarvo) >"$work/second.log" 2>&1
second_status=$?
[ "$second_status" -eq 0 ] || { cat "$work/second.log"; fail "a second copy ended with status $second_status"; }
windows=$(xdotool search --name '^Zarvo$' 2>/dev/null | wc -l)
[ "$windows" -eq 1 ] || fail "$windows windows named Zarvo while one copy runs"
kill -0 "$game_pid" 2>/dev/null || fail "the first copy ended when a second one started"

# ---- quit with "終了" ----
xdotool mousemove 320 456 click 1
wait_for_exit || fail "the game did not end after 終了"
[ "$status" -eq 0 ] || fail "the game ended with status $status"

expected=$(printf ' 0 \r\n%.0s' 1 2 3 4 5 6 | od -An -c)
actual=$(od -An -c "$work/game/Zarvo_01.Dat")
[ "$actual" = "$expected" ] || fail "the save file holds: $actual"
echo "title: 終了 quits with status 0; the save file holds six \" 0 \" lines"

# ---- a second start: no first-run window; Alt+F4 quits ----
# X delivers Alt's release before F4's, so this is the press-time shift state at work.
(cd "$work/game" && exec ./zarvo) >"$work/game.log" 2>&1 &
game_pid=$!
wait_for_pixel 14 296 "$face" || fail "no title on the second start"
[ "$(pixel $((intro_left + 3)) $((intro_top + 150)))" != "$intro_ground" ] || fail "the first-run window came again"
xdotool mousemove 320 200 key alt+F4
wait_for_exit || fail "Alt+F4 did not end the game"
[ "$status" -eq 0 ] || fail "the game ended with status $status after Alt+F4"
echo "PASS: first run, title, second copy refused, 終了, second start, Alt+F4"
