#!/usr/bin/env bash
# The Debian packages, built as `make deb` builds them: twice at once in two folders, and the
# two builds must give byte-identical .deb files; lintian finds no error and no warning; the
# packages unpacked into a scratch root hold the layout a Debian game has, and the unpacked game
# plays to its title. Then, as root, `apt-get install` of the packages, the game started as the
# desktop entry starts it, played to the title, and `apt-get purge`, which must leave nothing of
# it behind outside the player's XDG folders. That part installs on this very machine, so it
# runs under a lock shared by every copy of this test, and purges on the way out even when a
# check failed.
#
# ZARVO_SOURCE_DIR is the tree, ZARVO_DEB_WORK a scratch folder for the two builds (emptied),
# ZARVO_DEB_JOBS the parallelism of each build.
set -u
. "$(dirname "$0")/../e2e/x_server.sh"

tree=${ZARVO_SOURCE_DIR:?}
work=${ZARVO_DEB_WORK:?}
jobs=${ZARVO_DEB_JOBS:-1}
lock=/tmp/zarvo-deb-install.lock
# Says that the installed zarvo is this test's, left by a run that was killed before its purge.
ours=/var/tmp/zarvo-deb-test.installed

for tool in dpkg-buildpackage dh lintian dpkg-deb Xvfb xdpyinfo xdotool import convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: $tool is missing; run scripts/install-deps --tests"
        exit 1
    fi
done

rm -rf "$work"
mkdir -p "$work"
xvfb_pid=
game_pid=
installed=
purge() {
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=600 zarvo zarvo-data \
        >"$work/purge.log" 2>&1
}
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
    if [ -n "$installed" ]; then
        purge && rm -f "$ours" || { echo "--- apt-get purge on the way out:"; cat "$work/purge.log"; }
    fi
    rm -rf "$work" "${apt_folder:-}"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [ -s "$work/game.log" ] && { echo "--- the game's output:"; cat "$work/game.log"; }
    exit 1
}

# ---- two builds at once, in two folders ----
declare -A builder
for build in one two; do
    ZARVO_DEB_NO_LINTIAN=1 bash "$tree/scripts/build-deb" "$work/$build" "$jobs" "$work/$build.work" \
        >"$work/$build.log" 2>&1 &
    builder[$build]=$!
done
for build in one two; do
    wait "${builder[$build]}" || { cat "$work/$build.log"; fail "the package build in $work/$build failed"; }
done
out="$work/one"
debs=$(cd "$out" && ls zarvo*.deb)
[ "$debs" = "$(cd "$work/two" && ls zarvo*.deb)" ] || fail "the two builds made different packages"
for deb in $debs; do
    cmp -s "$out/$deb" "$work/two/$deb" && continue
    mkdir -p "$work/diff/one" "$work/diff/two"
    dpkg-deb -R "$out/$deb" "$work/diff/one" && dpkg-deb -R "$work/two/$deb" "$work/diff/two"
    diff -rq "$work/diff/one" "$work/diff/two"
    # Files are clamped to the changelog's date only when newer than it.
    newest=$(date -d "$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Date)" +%s)
    [ "$newest" -le "$(date +%s)" ] ||
        fail "$deb differs between two builds: debian/changelog's newest entry is dated in the future"
    fail "$deb differs between two builds of the same tree"
done
for package in zarvo zarvo-data zarvo-dbgsym; do
    grep -qx "${package}_[^_]*_[a-z0-9]*\.deb" <<<"$debs" || fail "no $package package among: $debs"
done
echo "built twice, byte for byte the same: $(echo $debs)"

# ---- lintian ----
changes=$(ls "$out"/zarvo_*.changes)
lintian --fail-on error,warning --display-info "$changes" >"$work/lintian.log" 2>&1 ||
    { grep -v 'running with root privileges' "$work/lintian.log"; fail "lintian"; }
tags=$(grep -v 'running with root privileges' "$work/lintian.log")
echo "lintian: no error and no warning${tags:+; informational tags:}"
[ -n "$tags" ] && echo "$tags"

# ---- unpacked into a scratch root ----
root="$work/root"
for deb in "$out"/zarvo_*.deb "$out"/zarvo-data_*.deb; do dpkg-deb -x "$deb" "$root"; done
[ -L "$root/usr/games/zarvo" ] || fail "usr/games/zarvo is not a link"
[ "$(readlink -f "$root/usr/games/zarvo")" = "$root/usr/lib/zarvo/zarvo" ] ||
    fail "usr/games/zarvo does not lead to usr/lib/zarvo/zarvo but $(readlink -f "$root/usr/games/zarvo")"
[ -x "$root/usr/lib/zarvo/zarvo" ] || fail "usr/lib/zarvo/zarvo is not executable"
[ -f "$root/usr/lib/zarvo/installed" ] || fail "no usr/lib/zarvo/installed: the game would save beside itself"
[ -d "$root/usr/share/games/zarvo" ] && [ ! -L "$root/usr/share/games/zarvo" ] || fail "no usr/share/games/zarvo folder"
cmp -s "$root/usr/lib/zarvo/Data/Sys_00.dat" "$root/usr/share/games/zarvo/Sys_00.dat" ||
    fail "usr/lib/zarvo/Data does not lead to the data files in usr/share/games/zarvo"
for file in usr/share/applications/zarvo.desktop usr/share/metainfo/io.github.zarvo.zarvo.metainfo.xml \
    usr/share/man/man6/zarvo.6.gz usr/share/icons/hicolor/256x256/apps/zarvo.png; do
    [ -f "$root/$file" ] || fail "no $file"
done
for package in zarvo zarvo-data; do
    head -n 1 "$root/usr/share/doc/$package/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "usr/share/doc/$package/copyright is not a machine-readable copyright file"
done
depends=$(dpkg-deb -f "$out"/zarvo_*.deb Depends)
# FluidSynth is loaded only when a piece must be rendered: no shared-library dependency names it.
for needed in fonts-ipafont-gothic fluid-soundfont-gm timgm6mb-soundfont zarvo-data libsdl2-2.0-0 libfluidsynth3; do
    grep -qE "(^|, | \| )$needed( |,|$)" <<<"$depends" || fail "zarvo does not depend on $needed: $depends"
done
echo "unpacked: usr/games/zarvo -> usr/lib/zarvo/zarvo, its Data -> usr/share/games/zarvo, entry, metadata, manual, icons"

start_xvfb

# Plays $@ to the title with the player's folders in $1 (emptied first), then quits through
# 終了: the first-run window's OK, then the title's first button face, as tests/install sees it.
# Sound goes to SDL's dummy device, so that a machine without a sound card is no reason to speak;
# the music is still rendered with the sound font.
face=C0C0C0
play_to_title() {
    local player=$1
    shift
    rm -rf "$player"
    mkdir -p "$player/home" "$player/run"
    chmod 700 "$player/run"
    (cd "$player/home" && exec env -u SDL_VIDEODRIVER -u XDG_DATA_HOME \
        -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME HOME="$player/home" \
        SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$player/run" DISPLAY="$DISPLAY" "$@") >"$work/game.log" 2>&1 &
    game_pid=$!
    wait_for_pixel $((125 + 12)) $((140 + 176)) "$face" || fail "$*: no first-run window with its OK button"
    xdotool mousemove 317 316 click 1
    local shown=
    for _ in $(seq 1 250); do
        shot
        [ "$(pixel 137 316)" != "$face" ] && [ "$(pixel 14 284)" = "$face" ] && { shown=yes; break; }
        sleep 0.02
    done
    [ -n "$shown" ] || fail "$*: no title after the first-run window's OK"
    xdotool mousemove 320 456 click 1
    wait_for_exit || fail "$*: the game did not end after 終了"
    [ "$status" -eq 0 ] || fail "$*: the game ended with status $status"
    [ -s "$work/game.log" ] && fail "$*: the game spoke in a normal start"
    [ -f "$player/home/.local/share/zarvo/Zarvo_01.Dat" ] ||
        fail "$*: no save file under \$XDG_DATA_HOME/zarvo/; found: $(find "$player" -name 'Zarvo_01*')"
}
play_to_title "$work/player" "$root/usr/games/zarvo"
echo "title: shown by the unpacked game, its save under \$XDG_DATA_HOME/zarvo/"

# ---- installed with apt-get, played, purged: as root only ----
if [ "$(id -u)" -ne 0 ]; then
    echo "PASS (not root: the packages were not installed)"
    exit 0
fi
exec 9>"$lock"
flock -w 1200 9 || fail "another run of this test held $lock for 20 minutes"
state=$(dpkg-query -W -f='${db:Status-Status}\n' zarvo zarvo-data 2>/dev/null | grep -v '^not-installed$')
if [ -n "$state" ]; then
    if [ ! -e "$ours" ]; then
        echo "PASS (zarvo is installed on this machine, not by this test: left alone, the install part not run)"
        exit 0
    fi
    installed=yes
    purge || { cat "$work/purge.log"; fail "could not purge the zarvo a killed run of this test left"; }
    echo "note: purged the zarvo a killed run of this test had left installed"
fi

# What the packages hold that the system has not: all of it must go with the purge.
for deb in "$out"/zarvo_*.deb "$out"/zarvo-data_*.deb; do dpkg-deb --fsys-tarfile "$deb" | tar -t; done |
    sed 's|^\./|/|; s|/$||' | sort -u | while read -r path; do
    [ -n "$path" ] && [ ! -e "$path" ] && [ ! -L "$path" ] && echo "$path"
done >"$work/new-paths"
named() { find /usr /etc /opt /var/lib /var/cache /var/games -xdev -iname '*zarvo*' 2>/dev/null | sort; }
named >"$work/named-before"

# apt reads local packages as its own user: a folder everyone can read.
apt_folder=$(mktemp -d /tmp/zarvo-deb-apt.XXXXXX)
chmod 755 "$apt_folder"
cp "$out"/zarvo_*.deb "$out"/zarvo-data_*.deb "$apt_folder"/
chmod 644 "$apt_folder"/*
: >"$ours"
installed=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 \
    "$apt_folder"/zarvo_*.deb "$apt_folder"/zarvo-data_*.deb >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "apt-get install failed"; }

exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/zarvo.desktop)
[ -n "$exec_line" ] || fail "the installed desktop entry has no Exec line"
# A desktop starts it through the PATH Debian gives every user.
read -r -a command <<<"$exec_line"
path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
[ "$(PATH=$path command -v "${command[0]}")" = /usr/games/zarvo ] ||
    fail "the desktop entry's Exec=$exec_line does not start /usr/games/zarvo"
play_to_title "$work/installed-player" env PATH="$path" "${command[@]}"
echo "title: shown by the installed game, started as its desktop entry says ($exec_line)"

purge || { cat "$work/purge.log"; fail "apt-get purge failed"; }
installed=
rm -f "$ours"
left=$(dpkg-query -W -f='${db:Status-Status}\n' zarvo zarvo-data 2>/dev/null | grep -v '^not-installed$')
[ -z "$left" ] || fail "dpkg still knows the packages after the purge: $left"
left=$(while read -r path; do [ -e "$path" ] || [ -L "$path" ] && echo "$path"; done <"$work/new-paths")
[ -z "$left" ] || fail "left after the purge: $left"
named >"$work/named-after"
diff "$work/named-before" "$work/named-after" >"$work/named.diff" || fail "new after the purge: $(grep '^>' "$work/named.diff")"
echo "PASS: installed with apt-get, started from the desktop entry, purged with nothing of it left"
