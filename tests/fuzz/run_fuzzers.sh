#!/usr/bin/env bash
# Runs every fuzz target for the given seconds, side by side, each from the committed corpus
# (tests/fuzz/corpus/<target>/). New inputs go to BUILD/corpus/<target>/, faults to
# BUILD/artifacts/<target>/. Exits 1 when any target found a fault.
#   run_fuzzers.sh BUILD_FOLDER [SECONDS]
set -u
build=${1:?usage: run_fuzzers.sh BUILD_FOLDER [SECONDS]}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
targets=(save_file bmp picture_loader horse_record midi_length replay replay_game settings music_cache
    command_line)

pids=()
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target" "$build/artifacts/$target" "$build/logs"
    "$build/fuzz-$target" "$build/corpus/$target" "$here/corpus/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target/" >"$build/logs/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$build/logs/$target.log")
        echo "fuzz-$target: no fault in ${seconds} s (${runs:-?} inputs)"
    else
        failed=1
        echo "fuzz-$target: FAULT; the log is $build/logs/$target.log, the input:"
        ls "$build/artifacts/$target/"
        grep -m 3 -E 'ERROR|Check[A-Za-z]+:|runtime error' "$build/logs/$target.log"
    fi
done
if [ "$failed" -ne 0 ]; then
    echo "Replay one with: $build/fuzz-TARGET FILE; once fixed, copy the file into tests/fuzz/corpus/TARGET/."
fi
exit "$failed"
