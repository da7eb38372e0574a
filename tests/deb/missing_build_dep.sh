#!/usr/bin/env bash
# A package build on a machine without one of the build dependencies stops before building,
# with dpkg's own list of what is missing, and leaves no package behind. The missing one is a
# name no archive has, given to a copy of the tree's packaging.
set -u
tree=${ZARVO_SOURCE_DIR:?}
if ! command -v dpkg-checkbuilddeps >/dev/null; then
    echo "skipped: dpkg-dev is missing"
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-missing-dep.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/tree"
# The tree's files: git's list where it is a git tree, else all but the builds (a source
# tarball, a bare system without git).
if git -C "$tree" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$tree" ls-files -z --cached --others --exclude-standard |
        tar -C "$tree" --null --no-recursion --ignore-failed-read -T - -cf - 2>/dev/null | tar -C "$work/tree" -xf -
else
    tar -C "$tree" --exclude=./build --exclude='./build-*' -cf - . | tar -C "$work/tree" -xf -
fi
sed -i 's/^Build-Depends:$/Build-Depends:\n zarvo-no-such-build-dependency,/' "$work/tree/debian/control"
grep -q '^ zarvo-no-such-build-dependency,$' "$work/tree/debian/control" || { echo "FAIL: no Build-Depends to add to"; exit 1; }
# Its packages asked for inside the tree itself, whose copy must leave them out.
bash "$work/tree/scripts/build-deb" "$work/tree/packages" 1 >"$work/stdout" 2>"$work/stderr"
status=$?
failed=0
[ "$status" -ne 0 ] || { echo "FAIL: the build went on without its dependency"; failed=1; }
grep -q '^dpkg-checkbuilddeps: error: Unmet build dependencies: .*zarvo-no-such-build-dependency' "$work/stderr" ||
    { echo "FAIL: dpkg's list of what is missing was not given"; failed=1; }
grep -q 'apt-get build-dep' "$work/stderr" || { echo "FAIL: no word on how to get them"; failed=1; }
[ -z "$(find "$work" -name '*.deb')" ] || { echo "FAIL: a package was left"; failed=1; }
[ "$failed" -eq 0 ] || { echo "--- stderr:"; cat "$work/stderr"; exit 1; }
echo "PASS: a missing build dependency is named by dpkg and nothing is built"
