#!/usr/bin/env bash
# The real game, in its own Xvfb, with things missing or broken around it:
#   no-font    no Japanese font (an empty fontconfig set-up): one message, exit status 1
#   no-data    no Data folder: one message, the title all the same, a clean quit
#   bad-sound  title music and exit sound of random bytes: one message each, a clean quit
#   kills      killed with SIGKILL at random moments of start-up and the title, many times:
#              the save file is always absent or complete, and the next start is not blocked
#   hangup     SIGHUP (the terminal closed): a clean quit with status 0, the save file written
#   lost-display  the X server goes away: the save file is written on the way out
#   bad-font   the Japanese font's glyph data scrambled (its names intact, so it is chosen):
#              one message about the font, and the game still plays and quits
#   no-display  no X server and no runtime folder: our one line and status 1, no library's
#              message before it
#   closed-std  started with standard output and error closed: no file the game opens gets
#              its messages, and it plays and quits as usual
#   replay-outcome  `zarvo --replay` of a race zarvo-sim just rode: silent, status 0; the same
#              file with two runners' finishing places swapped: one line saying so, status 1,
#              both after the replay and the title
# Each run uses a fresh copy of the game folder and the dummy sound driver (a working, silent
# device), so that every line on stderr is the game's own.
#
# Exit 77 (skipped) when the game or the X tools are missing.
set -u
. "$(dirname "$0")/../e2e/x_server.sh"
case_name=${1:?usage: real_game_faults.sh no-font|no-data|bad-sound|kills}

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
if [ "$case_name" = bad-sound ] && [ ! -d "$game_dir/Data" ]; then
    echo "skipped: $game_dir has no Data folder yet to break; build it with 'make game'"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-faults.XXXXXX")
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($case_name): $*"
    if [ -f "$work/game.log" ]; then
        echo "--- the game's output:"
        cat "$work/game.log"
    fi
    exit 1
}

# ---- the X server ----
start_xvfb

mkdir -p "$work/run"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

# A fresh game folder: the program, the Data folder when `with_data` is set, a save file
# ("none" for a first run).
fresh_game() {
    local with_data=$1 save=$2
    rm -rf "$work/game"
    mkdir -p "$work/game"
    cp "$game_dir/zarvo" "$work/game/"
    if [ "$with_data" = yes ] && [ -d "$game_dir/Data" ]; then cp -r "$game_dir/Data" "$work/game/"; fi
    if [ "$save" != none ]; then cp "$save" "$work/game/Zarvo_01.Dat"; fi
}
printf ' 0 \r\n%.0s' 1 2 3 4 5 6 >"$work/six_zeros"
# Sound progress in bare LF lines: the game reads it as it is and, when it saves, rewrites it
# in its own CR LF form, which tells that a save happened.
printf '1\n0\n1\n0\n0\n0\n' >"$work/lf_save"
printf ' 1 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n' >"$work/lf_save_rewritten"

start_game() {
    (cd "$work/game" && exec "$@" ./zarvo) >"$work/game.log" 2>&1 &
    game_pid=$!
}

face=C0C0C0

# Title up, then 終了: the game must end with status 0.
title_then_quit() {
    wait_for_pixel 14 284 "$face" || fail "no title button face at (14, 284)"
    xdotool mousemove 320 456 click 1
    wait_for_exit || fail "the game did not end after 終了"
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
}

# The game's stderr must be exactly the given number of lines, each its own "zarvo: " line.
expect_lines() {
    local count=$1
    local lines ours
    lines=$(grep -c . "$work/game.log")
    ours=$(grep -c '^zarvo: ' "$work/game.log")
    [ "$lines" -eq "$count" ] && [ "$ours" -eq "$count" ] ||
        fail "expected $count line(s) of the game's own, got $lines line(s), $ours of them the game's"
}

case $case_name in
no-font)
    fresh_game yes "$work/six_zeros"
    printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig></fontconfig>\n' \
        >"$work/fonts.conf"
    start_game env FONTCONFIG_FILE="$work/fonts.conf" XDG_CACHE_HOME="$work/cache"
    wait_for_exit || fail "the game did not end without a font"
    [ "$status" -eq 1 ] || fail "exit status $status without a font, not 1"
    expect_lines 1
    grep -q 'Japanese font' "$work/game.log" || fail "the message does not say a Japanese font is missing"
    cmp -s "$work/six_zeros" "$work/game/Zarvo_01.Dat" || fail "the save file was touched"
    echo "PASS: no font: one message, status 1"
    ;;
no-data)
    fresh_game no "$work/six_zeros"
    start_game
    title_then_quit
    expect_lines 1
    grep -q '^zarvo: no Data folder in ' "$work/game.log" || fail "the message is not about the Data folder"
    cmp -s "$work/six_zeros" "$work/game/Zarvo_01.Dat" || fail "the save file was not kept"
    echo "PASS: no Data folder: one message, the title, a clean quit"
    ;;
bad-sound)
    fresh_game yes "$work/six_zeros"
    head -c 20000 /dev/urandom >"$work/game/Data/Bgm_00.dat"
    { printf 'RIFF\x10\x27\x00\x00WAVE'; head -c 10000 /dev/urandom; } >"$work/game/Data/Snd_99.dat"
    start_game
    title_then_quit
    expect_lines 2
    grep -q 'Bgm_00.dat' "$work/game.log" || fail "nothing said about the title music"
    grep -q 'Snd_99.dat' "$work/game.log" || fail "nothing said about the exit sound"
    echo "PASS: broken music and sound: one message each, the title, a clean quit"
    ;;
kills)
    fresh_game yes none
    RANDOM=8  # the same kill moments every run
    saved=0
    for round in $(seq 1 12); do
        rm -f "$work/game/Zarvo_01.Dat"  # every round a first run, which writes the file
        start_game
        # Sometimes the first-run window is answered first, so that the kill may land on the
        # title's first save.
        kill_ms=$((RANDOM % 1500))
        if [ $((round % 2)) -eq 0 ]; then
            ok_ms=$((RANDOM % 800))
            sleep "$(printf '0.%03d' "$ok_ms")"
            xdotool mousemove 317 316 click 1 2>/dev/null
        fi
        sleep "$(printf '%d.%03d' $((kill_ms / 1000)) $((kill_ms % 1000)))"
        kill -9 "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
        game_pid=
        if [ -e "$work/game/Zarvo_01.Dat" ]; then
            saved=$((saved + 1))
            cmp -s "$work/six_zeros" "$work/game/Zarvo_01.Dat" ||
                fail "round $round: a damaged save file: $(od -An -c "$work/game/Zarvo_01.Dat")"
        fi
        strays=$(find "$work/game" -maxdepth 1 -name 'Zarvo_01.Dat?*' | wc -l)
        [ "$strays" -le 1 ] || fail "round $round: $strays temporary files beside the save file"
    done
    # The killed copies held the instance lock; it must have gone with them.
    rm -f "$work/game/Zarvo_01.Dat"
    start_game
    wait_for_pixel $((125 + 12)) $((140 + 176)) "$face" || fail "after the kills: no first-run window"
    xdotool mousemove 317 316 click 1
    title_then_quit
    cmp -s "$work/six_zeros" "$work/game/Zarvo_01.Dat" || fail "after the kills: no sound save file"
    echo "PASS: 12 kills at random moments ($saved after the first save) left the save file absent or" \
        "complete; the next start is not blocked"
    ;;
hangup | lost-display)
    fresh_game yes "$work/lf_save"
    start_game
    wait_for_pixel 14 284 "$face" || fail "no title button face at (14, 284)"
    if [ "$case_name" = hangup ]; then
        kill -HUP "$game_pid"
    else
        kill "$xvfb_pid"
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=
    fi
    wait_for_exit || fail "the game did not end"
    if [ "$case_name" = hangup ]; then
        [ "$status" -eq 0 ] || fail "the game ended with status $status after SIGHUP"
    fi
    cmp -s "$work/lf_save_rewritten" "$work/game/Zarvo_01.Dat" ||
        fail "the progress was not saved on the way out: $(od -An -c "$work/game/Zarvo_01.Dat")"
    echo "PASS: $case_name: the game ended and saved the progress (status $status)"
    ;;
bad-font)
    fresh_game yes "$work/six_zeros"
    font=$(fc-match -f '%{file}' IPAGothic 2>/dev/null)
    [ -f "$font" ] || { echo "skipped: no IPAGothic font to spoil"; exit 77; }
    mkdir -p "$work/fonts"
    # Every byte of the glyph outlines ('glyf' table) replaced, the rest of the file as it is.
    python3 - "$font" "$work/fonts/spoilt.ttf" <<'PY'
import random, struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
tables = struct.unpack('>H', data[4:6])[0]
for i in range(tables):
    tag, _, offset, length = struct.unpack('>4sIII', data[12 + 16 * i:28 + 16 * i])
    if tag == b'glyf':
        rng = random.Random(8)
        data[offset:offset + length] = bytes(rng.randrange(256) for _ in range(length))
open(sys.argv[2], 'wb').write(data)
PY
    printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
        "$work/fonts" "$work/fontcache" >"$work/fonts.conf"
    start_game env FONTCONFIG_FILE="$work/fonts.conf"
    title_then_quit
    expect_lines 1
    grep -q 'spoilt.ttf draws no text' "$work/game.log" || fail "the message does not name the spoilt font"
    echo "PASS: a font that draws nothing: one message, the title, a clean quit"
    ;;
no-display)
    fresh_game yes "$work/six_zeros"
    start_game env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR
    wait_for_exit || fail "the game did not end without a display"
    [ "$status" -eq 1 ] || fail "exit status $status without a display, not 1"
    expect_lines 1
    grep -q '^zarvo: no display' "$work/game.log" || fail "the line is not the game's no-display message"
    echo "PASS: no display: our one line, status 1"
    ;;
closed-std)
    fresh_game no "$work/six_zeros"  # no Data folder: the game has a message to give
    (cd "$work/game" && exec ./zarvo) >&- 2>&- &
    game_pid=$!
    title_then_quit
    cmp -s "$work/six_zeros" "$work/game/Zarvo_01.Dat" || fail "the save file was spoilt: $(od -An -c "$work/game/Zarvo_01.Dat")"
    if grep -rl --exclude=zarvo 'zarvo:' "$work/game" "$XDG_RUNTIME_DIR" 2>/dev/null; then
        fail "the game's messages went into the files above"
    fi
    echo "PASS: closed standard output and error: the messages went nowhere, the files are sound"
    ;;
replay-outcome)
    if [ ! -x "$game_dir/zarvo-sim" ]; then
        echo "skipped: no zarvo-sim beside the game in $game_dir"
        exit 77
    fi
    "$game_dir/zarvo-sim" --races 1 --race 0 --save-replays "$work/ridden" >/dev/null 2>&1 ||
        fail "zarvo-sim could not ride a race"
    ridden=$(find "$work/ridden" -name '*.zrp' | head -1)
    [ -n "$ridden" ] || fail "zarvo-sim kept no replay"
    # Two finishing places swapped, neither the player's, and the checksum made good again.
    python3 - "$ridden" "$work/swapped.zrp" <<'PY' || fail "could not swap the finishing order"
import struct, sys, zlib
data = bytearray(open(sys.argv[1], 'rb').read())
assert data[8:10] == b'\x02\x00' and len(data) > 21
place = data[16]
order = len(data) - 4 - 16
runners = data[order - 1]
a, b = [k for k in range(runners) if k != place - 1][-2:]
data[order + a], data[order + b] = data[order + b], data[order + a]
data[-4:] = struct.pack('<I', zlib.crc32(bytes(data[:-4])))
open(sys.argv[2], 'wb').write(data)
PY
    export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
    for file in "$ridden" "$work/swapped.zrp"; do
        fresh_game yes "$work/six_zeros"
        (cd "$work/game" && exec ./zarvo --replay "$file") >"$work/game.log" 2>&1 &
        game_pid=$!
        # The replay runs in real time, about 20 s, and ends on its offer of the analysis: a
        # panel over the mark's place, its frame white, black, white. Esc goes on to the title.
        offered=
        for _ in $(seq 1 4500); do
            shot
            if [ "$(pixel 440 47)" = FFFFFF ] && [ "$(pixel 441 47)" = 000000 ] &&
                [ "$(pixel 442 47)" = FFFFFF ]; then
                offered=yes
                break
            fi
            kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the replay"
            sleep 0.02
        done
        [ -n "$offered" ] || fail "no offer of the analysis after the replay"
        xdotool key Escape
        wait_for_pixel 14 284 "$face" || fail "no title after Esc on the replay's offer"
        xdotool mousemove 320 456 click 1
        wait_for_exit || fail "the game did not end after 終了"
        if [ "$file" = "$ridden" ]; then
            [ "$status" -eq 0 ] || fail "the replay as ridden: exit status $status, not 0"
            expect_lines 0
        else
            [ "$status" -eq 1 ] || fail "the swapped replay: exit status $status, not 1"
            expect_lines 1
            grep -qF "zarvo: the replay $file no longer ends as it was recorded: another finishing order" \
                "$work/game.log" || fail "the line does not say the finishing order differs"
        fi
    done
    echo "PASS: a replay that ends as ridden exits 0 in silence; one that does not says so and exits 1"
    ;;
*)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
