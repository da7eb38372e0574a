#!/usr/bin/env bash
# scripts/check-format and scripts/check-sdl-confined on a small tree of their own with no .git
# (as in a source tarball) and a git that fails on PATH: they check the files there, name what
# they find, and fail loudly, never pass, when their tool fails or there is nothing to check.
set -u
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-checks.XXXXXX")
trap 'rm -rf "$work"' EXIT
if ! command -v clang-format-14 >/dev/null; then
    echo "skipped: clang-format-14 is missing; run scripts/install-deps --tests"
    exit 77
fi
failed=0
fail() {
    echo "FAIL ($case_name): $*"
    echo "--- output:"; cat "$work/out"
    failed=1
}

# A git that is there but fails, as one does outside a work tree.
mkdir "$work/bin"
printf '#!/bin/sh\necho "fatal: not a git repository" >&2\nexit 128\n' >"$work/bin/git"
chmod +x "$work/bin/git"

# A tree in the form .clang-format asks for: one file in each folder, SDL where it may be.
fresh_tree() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/scripts" "$work/tree/src/core" "$work/tree/src/platform/sdl" "$work/tree/tools" \
        "$work/tree/tests" "$work/tree/bench"
    cp "$source_dir/scripts/check-format" "$source_dir/scripts/check-sdl-confined" "$work/tree/scripts/"
    cp "$source_dir/.clang-format" "$work/tree/"
    printf 'int Answer() {\n    return 42;\n}\n' >"$work/tree/src/core/answer.cpp"
    printf '#include <SDL2/SDL.h>\n\nint Ticks() {\n    return 0;\n}\n' >"$work/tree/src/platform/sdl/ticks.cpp"
    printf '#pragma once\n' >"$work/tree/tools/tool.hpp"
    printf 'int Main() {\n    return 0;\n}\n' >"$work/tree/tests/a_test.cpp"
    printf 'int Bench() {\n    return 0;\n}\n' >"$work/tree/bench/bench.cpp"
}

# check NAME SCRIPT EXPECTED-STATUS [text the output must hold]...
check() {
    case_name=$1
    local script=$2 want=$3
    shift 3
    PATH="$work/bin:$PATH" bash "$work/tree/scripts/$script" >"$work/out" 2>&1
    local status=$?
    [ "$status" -eq "$want" ] || fail "$script: status $status, not $want"
    for text in "$@"; do
        grep -qF -- "$text" "$work/out" || fail "$script does not say \"$text\""
    done
    if [ "$want" -eq 0 ] && [ -s "$work/out" ]; then fail "$script said something on a clean tree"; fi
}

fresh_tree
check clean-tree check-format 0
check clean-tree check-sdl-confined 0

printf 'int  Answer( ){return 42;}\n' >"$work/tree/src/core/answer.cpp"
check misformatted check-format 1 "1 of 5 files differ" "    src/core/answer.cpp"

fresh_tree
printf '#include "SDL.h"\n' >"$work/tree/tools/tool.hpp"
check sdl-outside-the-platform check-sdl-confined 1 "tools/tool.hpp:1:#include \"SDL.h\""

fresh_tree
printf '#!/bin/sh\necho "clang-format-14: cannot start" >&2\nexit 1\n' >"$work/bin/clang-format-14"
chmod +x "$work/bin/clang-format-14"
check failing-clang-format check-format 1 "5 of 5 files differ" \
    "src/core/answer.cpp (clang-format-14: clang-format-14: cannot start)"
# A call that dies before it can say anything leaves its file unchecked.
printf '#!/bin/sh\nkill -9 $PPID\n' >"$work/bin/clang-format-14"
check dying-calls check-format 1 "check-format: running clang-format-14 over the files failed"
rm "$work/bin/clang-format-14"

printf '#!/bin/sh\nexit 2\n' >"$work/bin/grep"
chmod +x "$work/bin/grep"
check failing-grep check-sdl-confined 1 "grep failed (status 2)"
rm "$work/bin/grep"

rm -rf "$work/tree/src" "$work/tree/tools" "$work/tree/tests" "$work/tree/bench"
mkdir "$work/tree/src" "$work/tree/tools" "$work/tree/tests" "$work/tree/bench"
check nothing-to-check check-format 1 "nothing was checked"
check nothing-to-check check-sdl-confined 1 "nothing was checked"

rmdir "$work/tree/tools"
check no-source-folders check-format 1 "could not list"
check no-source-folders check-sdl-confined 1 "could not list"

[ "$failed" -eq 0 ] && echo "PASS: both checks read the tree without git, name what they find, and fail when their tool does"
exit "$failed"
