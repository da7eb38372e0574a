#!/usr/bin/env bash
# zarvo --export as a player runs it, with no display at all: a kept race becomes a GIF; a
# replay that cannot be played, or an OUT that cannot be written (a missing or unwritable
# folder, a link or a pipe at its name), is one line on stderr and status 2, and leaves nothing
# behind. Exit 77 (skipped) when the game is not built.
set -u
game=${ZARVO_GAME_DIR:-}/zarvo
sim=${ZARVO_GAME_DIR:-}/zarvo-sim
if [ ! -x "$game" ] || [ ! -x "$sim" ]; then
    echo "skipped: no game at \${ZARVO_GAME_DIR}/zarvo; build it with 'make game'"
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-export.XXXXXX")
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/home" "$work/run" "$work/rides" "$work/out"
chmod 700 "$work/run"
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
# No display, no sound server: the export needs neither.
export_as() {
    local user=$1
    shift
    if [ "$user" = me ]; then
        timeout 60 env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$game" --export "$@" \
            >"$work/stdout" 2>"$work/err"
    else
        # A copy of the game that user can reach: the build may sit in a folder only we can
        # enter (/root/...).
        if [ ! -x "$work/as-other/zarvo" ]; then
            mkdir -p "$work/as-other"
            cp "$game" "$work/as-other/zarvo"
            cp -r "$(dirname "$game")/Data" "$work/as-other/Data"
            chmod -R a+rX "$work/as-other"
        fi
        timeout 60 setpriv --reuid=nobody --regid=nogroup --clear-groups \
            env -i PATH="$PATH" HOME="$work/home" "$work/as-other/zarvo" --export "$@" >"$work/stdout" 2>"$work/err"
    fi
}

"$sim" --races 1 --race 0 --scenario 0 --seed 3 --save-replays "$work/rides" >/dev/null 2>&1
ride=$(find "$work/rides" -name '*.zrp' | head -1)
[ -n "$ride" ] || { echo "FAIL: zarvo-sim kept no replay"; exit 1; }
chmod 644 "$ride"

# A whole race: a GIF, nothing said, nothing else made.
export_as me "$ride" "$work/out/ride.gif"
status=$?
[ "$status" -eq 0 ] || fail "a good export: exit status $status ($(cat "$work/err"))"
[ "$(head -c 6 "$work/out/ride.gif" 2>/dev/null)" = GIF89a ] || fail "the export is not a GIF"
[ -s "$work/err" ] && fail "a good export said: $(cat "$work/err")"
[ "$(ls -A "$work/out")" = ride.gif ] || fail "the export left beside it: $(ls -A "$work/out")"
[ -z "$(find "$work/home" -mindepth 1)" ] || fail "the export made files at home: $(find "$work/home" -mindepth 1)"
# An earlier GIF of that name is replaced whole.
printf 'old' >"$work/out/again.gif"
export_as me "$ride" "$work/out/again.gif"
cmp -s "$work/out/ride.gif" "$work/out/again.gif" || fail "an existing file was not replaced by the same GIF"
rm -f "$work/out/again.gif"

# What cannot be exported.
printf 'ZARVORPL\001\000' >"$work/cut.zrp"
python3 - "$work/elsewhere.zrp" <<'PY'
import struct, sys, zlib
body = b'ZARVORPL' + struct.pack('<HBBBBHBB', 2, 0, 0, 0, 0, 1234, 1, 0)
body += struct.pack('<8I', *([7] * 8)) + struct.pack('<16d', *([0.0] * 16))
body += struct.pack('<I', 3) + bytes([1, 1, 1]) + bytes([0] * 17)
open(sys.argv[1], 'wb').write(body + struct.pack('<I', zlib.crc32(body)))
PY
printf 'mine' >"$work/target.gif"
ln -s "$work/target.gif" "$work/out/link.gif"
mkfifo "$work/out/pipe.gif"
mkdir "$work/locked"
chmod 555 "$work/locked"
who=me
[ "$(id -u)" -eq 0 ] && who=nobody  # root writes anywhere; another user meets the lock
while IFS='|' read -r user file out message; do
    export_as "$user" "$file" "$out"
    status=$?
    [ "$status" -eq 2 ] || fail "zarvo --export $file $out: exit status $status, not 2"
    [ "$(cat "$work/err")" = "$message" ] || fail "zarvo --export $file $out said: $(cat "$work/err")"
done <<CASES
me|$work/cut.zrp|$work/out/a.gif|zarvo: cannot export the replay $work/cut.zrp: the file is cut short
me|$work/elsewhere.zrp|$work/out/a.gif|zarvo: cannot export the replay $work/elsewhere.zrp: its race is not in this game's calendar
me|$ride|$work/none/a.gif|zarvo: cannot write $work/none/a.gif: there is no folder $work/none
me|$ride|$work/out/link.gif|zarvo: cannot write $work/out/link.gif: it is a symbolic link; give the file itself
me|$ride|$work/out/pipe.gif|zarvo: cannot write $work/out/pipe.gif: something other than a file has that name
$who|$ride|$work/locked/a.gif|zarvo: cannot write $work/locked/a.gif: the folder $work/locked is not writable
CASES
[ "$(cat "$work/target.gif")" = mine ] || fail "the link's file was written through"
[ -L "$work/out/link.gif" ] && [ -p "$work/out/pipe.gif" ] || fail "the link or the pipe was replaced"
left=$(ls -A "$work/out" "$work/locked" | grep -v -e '^link.gif$' -e '^pipe.gif$' -e '^ride.gif$' -e '^$' -e ':$')
[ -z "$left" ] || fail "a refused export left behind: $left"
[ -z "$(find "$work/home" -mindepth 1)" ] || fail "a refused export made files at home"

env -i PATH="$PATH" HOME="$work/home" "$game" --export "$ride" >"$work/stdout" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "--export without OUT: exit status $status, not 2"
grep -qx 'zarvo: --export needs FILE and OUT' "$work/err" || fail "--export without OUT said: $(cat "$work/err")"

"$game" --help | grep -q -- '--export FILE OUT' || fail "--help does not list --export"
[ "$failed" -eq 0 ] && echo "a race is exported, and what cannot be exported is refused and explained"
exit "$failed"
