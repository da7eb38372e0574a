# Shared by the shell tests of the real game: an Xvfb of our own and screenshot helpers.
# Expects $work (a scratch folder) and a `fail` function; sets $xvfb_pid and $DISPLAY.

# A display number far from the low ones that servers picking their own fight over (one going
# away removes the socket of whoever took its number meanwhile), and free now.
free_display_number() {
    while :; do
        _n=$((200 + (RANDOM * 32768 + RANDOM) % 29800))
        [ -e "/tmp/.X$_n-lock" ] || [ -e "/tmp/.X11-unix/X$_n" ] || { echo "$_n"; return; }
    done
}

# Starts Xvfb at the given screen size (default 640x480x24), with any further arguments given
# to it, on a free display; it tells us
# through -displayfd when it listens. -noreset: by default the server resets when its last
# client leaves (xdpyinfo, a game that quit), and a client connecting meanwhile is dropped.
start_xvfb() {
    # A server that goes away right after answering (a display number just given up by a
    # server of another test) is started again, up to three times.
    for _attempt in 1 2 3; do
        : >"$work/display"
        Xvfb ":$(free_display_number)" -displayfd 3 -screen 0 "${1:-640x480x24}" "${@:2}" -noreset -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 1 100); do
            [ -s "$work/display" ] && break
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.05
        done
        display_number=$(tr -dc '0-9' <"$work/display")
        if [ -n "$display_number" ]; then
            export DISPLAY=":$display_number"
            for _ in $(seq 1 100); do
                xdpyinfo >/dev/null 2>&1 && break
                sleep 0.05
            done
            sleep 0.1
            xdpyinfo >/dev/null 2>&1 && kill -0 "$xvfb_pid" 2>/dev/null && return 0
        fi
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    done
    cat "$work/xvfb.log"
    fail "Xvfb on ${DISPLAY:-no display} does not answer"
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

# Waits up to 10 s for the game ($game_pid) to end; its exit status lands in $status.
status=
wait_for_exit() {
    status=
    for _ in $(seq 1 500); do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            wait "$game_pid"
            status=$?
            game_pid=
            return 0
        fi
        sleep 0.02
    done
    return 1
}
