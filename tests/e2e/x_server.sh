# Shared by the shell tests of the real game: an Xvfb of our own and screenshot helpers.
# Expects $work (a scratch folder) and a `fail` function; sets $xvfb_pid and $DISPLAY.

# Starts Xvfb at the given screen size (default 640x480x24); it picks a free display itself
# and tells us its number.
start_xvfb() {
    # A server that goes away right after answering (a display number just given up by a
    # server of another test) is started again, up to three times.
    for _attempt in 1 2 3; do
        : >"$work/display"
        Xvfb -displayfd 3 -screen 0 "${1:-640x480x24}" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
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
