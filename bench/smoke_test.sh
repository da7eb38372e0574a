#!/usr/bin/env bash
# zarvo-bench runs, gives the figures that need no display as ratios to the frame copy, judges
# the goals from them, and leaves nothing behind in the temporary folder.
set -u
bench=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
names="BM_FrameCopy BM_BuildTitleScreen BM_BuildRaceCard BM_HeadlessCareer BM_StartUpFake"
filter=$(echo "$names" | tr ' ' '|')
out=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy TMPDIR="$tmp" "$bench" \
      --benchmark_min_time=0.001 --benchmark_filter="$filter" 2>&1) || {
    echo "$out"
    echo "FAIL: zarvo-bench ended with an error"
    exit 1
}
for name in $names; do
    if ! echo "$out" | grep -Eq "^$name +[0-9.]+x +[0-9.]+x"; then
        echo "$out"
        echo "FAIL: no ratio to the frame copy for $name"
        exit 1
    fi
done
# The goals follow, each judged or said to be unmeasured (no display here).
for goal in "building the title screen" "building the race card" "one whole career headless" \
            "a race tick and the X server at x 3"; do
    if ! echo "$out" | grep -Eq "^  $goal .*(met|not measured)\$"; then
        echo "$out"
        echo "FAIL: no goal line for $goal"
        exit 1
    fi
done
if [ -n "$(ls -A "$tmp")" ]; then
    ls -la "$tmp"
    echo "FAIL: zarvo-bench left something in the temporary folder"
    exit 1
fi
echo "zarvo-bench: every figure given as frame copies, nothing left behind"
