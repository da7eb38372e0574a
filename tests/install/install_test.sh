#!/usr/bin/env bash
# Installs the release build into a temporary prefix, as a packager would, and plays the
# installed game: the files land where a Linux desktop looks for them, the game starts through
# the link in bin/, and under a read-only prefix its save file goes to $XDG_DATA_HOME/zarvo/.
#
# Root writes anywhere whatever the permission bits say, so when the test runs as root the game
# runs as the unprivileged user "nobody" (setpriv or runuser); without either tool that part is
# skipped with a message.
#
# Exit 77 (skipped) when the game or the X tools are missing.
set -u
. "$(dirname "$0")/../e2e/x_server.sh"

game_dir=${ZARVO_GAME_DIR:-}
if [ -z "$game_dir" ] || [ ! -x "$game_dir/zarvo" ] || [ ! -f "$game_dir/cmake_install.cmake" ]; then
    echo "skipped: no built game in \${ZARVO_GAME_DIR} (${game_dir:-unset}); build it with 'make game'"
    exit 77
fi
if [ ! -d "$game_dir/Data" ]; then
    echo "skipped: $game_dir has no Data folder yet; build it with 'make game'"
    exit 77
fi
for tool in cmake Xvfb xdpyinfo xdotool import convert identify; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing; run scripts/install-deps"
        exit 77
    fi
done

# The validators are what this test is for: without them it fails instead of skipping.
for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: $tool is missing; run scripts/install-deps --tests"
        exit 1
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-install.XXXXXX")
chmod 755 "$work"
prefix="$work/prefix"
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [ -f "$work/install.log" ] && { echo "--- cmake --install:"; cat "$work/install.log"; }
    [ -f "$work/game.log" ] && { echo "--- the game's output:"; cat "$work/game.log"; }
    exit 1
}

# ---- the install ----
cmake --install "$game_dir" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install failed"

game="$prefix/lib/zarvo/zarvo"
[ -f "$game" ] && [ -x "$game" ] || fail "no executable $game"
[ -L "$prefix/bin/zarvo" ] || fail "bin/zarvo is not a symbolic link"
[ "$(readlink "$prefix/bin/zarvo")" = "../lib/zarvo/zarvo" ] ||
    fail "bin/zarvo points to $(readlink "$prefix/bin/zarvo"), not ../lib/zarvo/zarvo"
[ "$(cd "$prefix/bin" && readlink -f zarvo)" = "$(readlink -f "$game")" ] || fail "bin/zarvo does not lead to the game"
diff -r "$game_dir/Data" "$prefix/lib/zarvo/Data" >/dev/null || fail "lib/zarvo/Data differs from the build's Data"

desktop="$prefix/share/applications/zarvo.desktop"
[ -f "$desktop" ] || fail "no $desktop"
for line in '[Desktop Entry]' 'Type=Application' 'Exec=zarvo' 'Icon=zarvo' 'Terminal=false'; do
    grep -qxF "$line" "$desktop" || fail "the desktop entry lacks the line $line"
done
grep -q '^Categories=.*Game;' "$desktop" || fail "the desktop entry is not in the Game category"
desktop-file-validate "$desktop" >"$work/validate.log" 2>&1 ||
    fail "desktop-file-validate rejects the entry: $(cat "$work/validate.log")"

metainfo="$prefix/share/metainfo/io.github.zarvo.zarvo.metainfo.xml"
[ -f "$metainfo" ] || fail "no $metainfo"
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/validate.log" 2>&1 ||
    fail "appstreamcli rejects the metadata: $(cat "$work/validate.log")"
grep -qF '<launchable type="desktop-id">zarvo.desktop</launchable>' "$metainfo" ||
    fail "the metadata does not launch zarvo.desktop"
version=$("$prefix/bin/zarvo" --version | sed -n 's/^zarvo //p')
grep -qF "<release version=\"$version\"" "$metainfo" ||
    fail "the metadata has no release $version, the version the game reports"
[ -f "$prefix/share/doc/zarvo/LICENSE" ] || fail "no licence under share/doc/zarvo/"

icons=0
for icon in "$prefix"/share/icons/hicolor/*/apps/zarvo.png; do
    [ -f "$icon" ] || continue
    size=$(basename "$(dirname "$(dirname "$icon")")")
    measured=$(identify -format '%wx%h' "$icon" 2>/dev/null) || fail "$icon is not a picture ImageMagick can read"
    [ "$measured" = "$size" ] || fail "$icon is $measured, not $size"
    # Our art leaves the corners clear and paints the middle.
    side=${size%x*}
    corner=$(convert "$icon" -format '%[fx:p{0,0}.a]' info:)
    middle=$(convert "$icon" -format "%[fx:p{$((side / 2)),$((side / 2))}.a]" info:)
    [ "$corner" = 0 ] && [ "$middle" = 1 ] || fail "$icon: corner alpha $corner, middle alpha $middle"
    icons=$((icons + 1))
done
[ "$icons" -ge 1 ] || fail "no icon under share/icons/hicolor/<size>/apps/"
for side in 16 24 32 48 64 128 256; do
    [ -f "$prefix/share/icons/hicolor/${side}x${side}/apps/zarvo.png" ] || fail "no ${side}x${side} icon"
done

manual="$prefix/share/man/man6/zarvo.6"
[ -f "$manual" ] || fail "no $manual"
head -n 5 "$manual" | grep -q '^\.TH ZARVO 6' || fail "the manual page has no .TH ZARVO 6 header"
if command -v man >/dev/null && command -v groff >/dev/null; then
    MANWIDTH=80 man -l "$manual" 2>"$work/man.err" | grep -q 'XDG_DATA_HOME' || fail "man cannot show the page"
    [ -s "$work/man.err" ] && fail "man warns: $(cat "$work/man.err")"
fi
echo "installed: lib/zarvo/zarvo and Data, bin/zarvo link, desktop entry, metadata, $icons icons, manual page"

# ---- who plays: someone for whom a read-only prefix really is read-only ----
run_as=()
xdg_check=yes
if [ "$(id -u)" -eq 0 ]; then
    if command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
        run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    elif command -v runuser >/dev/null && runuser -u nobody -- true 2>/dev/null; then
        run_as=(runuser -u nobody --)
    else
        xdg_check=
        echo "note: running as root without setpriv or runuser; the read-only prefix cannot stop root," \
            "so the \$XDG_DATA_HOME check is skipped"
    fi
fi
player_owns() { [ ${#run_as[@]} -gt 0 ] && chown "65534:65534" "$@" || true; }

chmod -R a-w "$prefix"
chmod -R a+rX "$prefix"
mkdir -p "$work/xdg" "$work/home" "$work/run"
chmod 700 "$work/run"
player_owns "$work/xdg" "$work/home" "$work/run"
: >"$work/game.log"
chmod 666 "$work/game.log"

# ---- the X server ----
start_xvfb


face=C0C0C0
# Started through the link, from a folder that is neither the prefix nor the game's.
(cd "$work/home" && exec env -u SDL_AUDIODRIVER -u SDL_VIDEODRIVER \
    HOME="$work/home" XDG_DATA_HOME="$work/xdg" XDG_RUNTIME_DIR="$work/run" DISPLAY="$DISPLAY" \
    "${run_as[@]}" "$prefix/bin/zarvo") >"$work/game.log" 2>&1 &
game_pid=$!

# The first-run window's OK, then the title's first button face; $1 says who plays.
past_first_run() {
    wait_for_pixel $((125 + 12)) $((140 + 176)) "$face" || fail "$1no first-run window with its OK button"
    xdotool mousemove 317 316 click 1
    for _ in $(seq 1 250); do
        shot
        [ "$(pixel 137 316)" != "$face" ] && [ "$(pixel 14 284)" = "$face" ] && return 0
        sleep 0.02
    done
    fail "$1no title button face at (14, 284) after OK: $(pixel 14 284)"
}
past_first_run ""
echo "title: shown by the installed game"

xdotool mousemove 320 456 click 1
wait_for_exit || fail "the game did not end after 終了"
[ "$status" -eq 0 ] || fail "the game ended with status $status"

expected=$(printf ' 0 \r\n%.0s' 1 2 3 4 5 6 | od -An -c)
# Whoever plays, an installed game keeps its save under $XDG_DATA_HOME/zarvo/.
save="$work/xdg/zarvo/Zarvo_01.Dat"
[ -f "$save" ] || fail "no save file at \$XDG_DATA_HOME/zarvo/Zarvo_01.Dat; found: $(find "$work" -name 'Zarvo_01*')"
[ "$(od -An -c "$save")" = "$expected" ] || fail "the save file holds: $(od -An -c "$save")"
[ -e "$prefix/lib/zarvo/Zarvo_01.Dat" ] && fail "a save file appeared in the game folder"
grep -q 'read-only' "$work/game.log" && fail "the installed game talks about its read-only folder: $(cat "$work/game.log")"
if [ -n "$xdg_check" ]; then
    echo "PASS: installed, started through bin/zarvo, saved under \$XDG_DATA_HOME/zarvo/ without a word about it"
else
    echo "PASS: installed, started through bin/zarvo as root, saved under \$XDG_DATA_HOME/zarvo/"
fi

# ---- root plays too: the game folder is writable for root, and still not the save's place ----
if [ "$(id -u)" -eq 0 ] && [ -n "$xdg_check" ]; then
    chmod -R u+w "$prefix"
    mkdir -p "$work/root-xdg"
    (cd "$work/home" && exec env -u SDL_AUDIODRIVER -u SDL_VIDEODRIVER \
        HOME="$work/home" XDG_DATA_HOME="$work/root-xdg" DISPLAY="$DISPLAY" "$prefix/bin/zarvo") \
        >"$work/game.log" 2>&1 &
    game_pid=$!
    past_first_run "root: "
    xdotool mousemove 320 456 click 1
    wait_for_exit || fail "root: the game did not end after 終了"
    [ "$status" -eq 0 ] || fail "root: the game ended with status $status"
    [ -f "$work/root-xdg/zarvo/Zarvo_01.Dat" ] || fail "root: no save file under \$XDG_DATA_HOME/zarvo/"
    [ -e "$prefix/lib/zarvo/Zarvo_01.Dat" ] && fail "root: a save file in the installed game folder"
    echo "PASS: root too keeps the installed game's save under \$XDG_DATA_HOME/zarvo/"
fi
