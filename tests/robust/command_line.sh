#!/usr/bin/env bash
# The real program's command line: a line it cannot follow is refused with status 2 before
# anything starts (no display is opened, no lock taken, no file or folder made), and --help and
# --version answer without a display. Exit 77 (skipped) when the game is not built.
set -u
game=${ZARVO_GAME_DIR:-}/zarvo
if [ ! -x "$game" ]; then
    echo "skipped: no game at \${ZARVO_GAME_DIR}/zarvo; build it with 'make game'"
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-args.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# No display at all: were SDL started it would say so, and the status would be 1.
run() {
    env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$game" "$@" \
        >"$work/out" 2>"$work/err"
}

while IFS='|' read -r args message; do
    # shellcheck disable=SC2086
    run $args
    status=$?
    [ "$status" -eq 2 ] || fail "zarvo $args: exit status $status, not 2"
    expected=$(printf 'zarvo: %s\nTry "zarvo --help" for the options.' "$message")
    [ "$(cat "$work/err")" = "$expected" ] || fail "zarvo $args said: $(cat "$work/err")"
    [ -s "$work/out" ] && fail "zarvo $args wrote on stdout: $(cat "$work/out")"
done <<'CASES'
--fast|unknown option "--fast"
--window --scale 12|--scale takes a whole number from 1 to 9, not "12"
--scale|--scale needs N
save.dat|unexpected argument "save.dat"
--language fr|--language takes ja, en, not "fr"
CASES

# A replay that cannot be played: one line saying why, status 2, still before anything starts:
# whatever is in the file's place, and whatever field of it is wrong, a picture named for what
# it is however large, and a race the calendar does not hold.
printf 'ZARVORPL\001\000' >"$work/cut.zrp"
head -c 300 /dev/urandom >"$work/noise.zrp"
mkfifo "$work/pipe.zrp"
mkdir "$work/folder.zrp"
{ printf '\211PNG\r\n\032\n'; head -c 200000 /dev/zero; } >"$work/picture.zrp"
# A replay sound in every field but its race's distance, and one whose generator has no state.
replay() {
    python3 - "$@" <<'PY'
import struct, sys, zlib
path, distance, words = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
body = b'ZARVORPL' + struct.pack('<HBBBBHBB', 2, 0, 0, 0, 0, distance, 1, 0)
body += struct.pack('<8I', *([words] * 8)) + struct.pack('<16d', *([0.0] * 16))
body += struct.pack('<I', 3) + bytes([1, 1, 1]) + bytes([0] * 17)
open(path, 'wb').write(body + struct.pack('<I', zlib.crc32(body)))
PY
}
replay "$work/elsewhere.zrp" 1234 7
replay "$work/stuck.zrp" 1000 0
while IFS='|' read -r file message; do
    timeout 20 env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$game" --replay "$file" \
        >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 2 ] || fail "zarvo --replay $file: exit status $status, not 2"
    [ "$(cat "$work/err")" = "zarvo: cannot play the replay $file: $message" ] ||
        fail "zarvo --replay $file said: $(cat "$work/err")"
done <<CASES
$work/cut.zrp|the file is cut short
$work/noise.zrp|not a Zarvo replay
$work/missing.zrp|cannot open it: No such file or directory
$work/pipe.zrp|not a file
$work/folder.zrp|not a file
$work/picture.zrp|not a Zarvo replay
$work/elsewhere.zrp|its race is not in this game's calendar
$work/stuck.zrp|the file is damaged (a generator without a state)
CASES

left=$(find "$work/home" "$work/run" -mindepth 1 | head -5)
[ -z "$left" ] && [ -z "$(ls -A "$work/run")" ] || fail "a refused start left files behind: $left"

run --help
status=$?
[ "$status" -eq 0 ] || fail "--help: exit status $status"
grep -q -- '--window' "$work/out" || fail "--help does not list --window"
grep -qF "$work/home/.config/zarvo/zarvo.conf" "$work/out" || fail "--help does not say where the settings are"
[ -s "$work/err" ] && fail "--help said on stderr: $(cat "$work/err")"

run --version
status=$?
[ "$status" -eq 0 ] || fail "--version: exit status $status"
grep -qE '^zarvo [0-9]+\.[0-9]+' "$work/out" || fail "--version printed: $(cat "$work/out")"

[ -z "$(find "$work/home" "$work/run" -mindepth 1)" ] || fail "--help or --version left files behind"
[ "$failed" -eq 0 ] && echo "the command line is refused, explained and versioned as it should be"
exit "$failed"
