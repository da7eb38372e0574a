# Shared by the shell tests of the real game: an Xvfb of our own and screenshot helpers.
# Expects $work (a scratch folder) and a `fail` function; sets $xvfb_pid and $DISPLAY.

# Starts Xvfb at the given screen size (default 640x480x24); it picks a free display itself
# and tells us its number.
start_xvfb() {
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "${1:-640x480x24}" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    display_number=$(tr -dc '0-9' <"$work/display")
    [ -n "$display_number" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
    export DISPLAY=":$display_number"
    for _ in $(seq 1 100); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.05
    done
    xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
}

shot() { import -window root "$work/shot.png" 2>/dev/null; }
# The colour of one pixel of the last screenshot, as RRGGBB.
pixel() { convert "$work/shot.png" -format "%[hex:p{$1,$2}]" info: 2>/dev/null | cut -c1-6; }
# Waits until the pixel at ($1, $2) has the colour $3 (screenshots every 20 ms, 10 s at most);
# fails when the game ($game_pid) ends meanwhile.
wait_for_pixel() {
    for _ in $(seq 1 500); do
        shot
        [ "$(pixel "$1" "$2")" = "$3" ] && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended early"
        sleep 0.02
    done
    return 1
}
