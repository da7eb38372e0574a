#!/usr/bin/env bash
# scripts/install-deps against stand-ins for dpkg-query, apt-get, sudo and id on PATH: which
# packages each set asks for, that nothing is called when all is present, and the one paragraph
# (naming the packages and the command) when it cannot install.
set -u
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps"
work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAIL ($case_name): $*"
    echo "--- stderr:"; cat "$work/err"
    echo "--- calls:"; cat "$work/calls"
    failed=1
}

mkdir "$work/bin"
# dpkg-query -W -f=FORMAT PACKAGE...: those not in $work/absent are installed.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/bash
shift 2
status=0
for p in "$@"; do
    if grep -qx "$p" "$STUB_DIR/absent"; then echo "dpkg-query: no packages found matching $p" >&2; status=1
    else echo "$p installed"; fi
done
exit $status
STUB
for tool in apt-get sudo; do
    cat >"$work/bin/$tool" <<STUB
#!/bin/bash
echo "$tool \$*" >>"\$STUB_DIR/calls"
[ "$tool" = sudo ] && [ -n "\${STUB_SUDO_FAILS:-}" ] && exit 1
[ "$tool" = sudo ] && [ "\$1" != -n ] && [ "\$1" != -v ] && exec "\$@"
[ "$tool" = apt-get ] && [ "\$1" = update ] && [ -n "\${STUB_OFFLINE:-}" ] && exit 100
exit 0
STUB
done
printf '#!/bin/bash\necho "${STUB_UID:-0}"\n' >"$work/bin/id"
chmod +x "$work/bin/"*
# The only real tool the script needs; no real sudo or apt-get can be reached.
ln -s "$(command -v grep)" "$work/bin/grep"
bash=$(command -v bash)

# run NAME "absent packages" [VAR=value...] -- [script args]
run() {
    case_name=$1
    printf '%s\n' $2 >"$work/absent"
    : >"$work/calls"
    shift 2
    local vars=()
    while [ "$1" != -- ]; do vars+=("$1"); shift; done
    shift
    env -i PATH="$work/bin" STUB_DIR="$work" "${vars[@]}" "$bash" "$script" "$@" \
        </dev/null >"$work/out" 2>"$work/err"
    status=$?
}

run all-present "" -- --tests
[ "$status" -eq 0 ] || fail "status $status"
[ -s "$work/calls" ] && fail "called apt-get or sudo with everything present"
[ -s "$work/err" ] && fail "said something with everything present"

run root-installs-the-missing-play-packages "cmake libsdl2-dev libgtest-dev" --
[ "$status" -eq 0 ] || fail "status $status"
grep -qx "apt-get install -y -qq --no-install-recommends cmake libsdl2-dev" "$work/calls" ||
    fail "did not install exactly the missing play packages"
grep -q '^sudo' "$work/calls" && fail "went through sudo as root"

run tests-add-their-own "libgtest-dev desktop-file-utils" -- --tests
grep -qx "apt-get install -y -qq --no-install-recommends libgtest-dev desktop-file-utils" "$work/calls" ||
    fail "did not install the missing test packages"

run user-with-sudo "cmake" STUB_UID=1000 --
[ "$status" -eq 0 ] || fail "status $status"
grep -qx "sudo apt-get install -y -qq --no-install-recommends cmake" "$work/calls" || fail "did not go through sudo"

# $1 the reason said; $2 the last words ("run make again" under make, "run it again" when run
# directly); $3 "su" when the command is offered through su -c (to a user who is not root).
paragraph_check() {
    [ "$status" -eq 1 ] || fail "status $status, not 1"
    grep -q "$1" "$work/err" || fail "does not say \"$1\""
    grep -q "still missing: cmake sox\." "$work/err" || fail "does not name the missing packages"
    if [ "${3:-}" = su ]; then
        grep -qF "su -c 'apt-get update && apt-get install cmake sox'" "$work/err" || fail "does not offer su -c"
    else
        grep -qF "apt-get update && apt-get install cmake sox" "$work/err" || fail "does not give the command"
        grep -qF "su -c" "$work/err" && fail "offers su to root"
    fi
    grep -qF "then $2." "$work/err" || fail "does not end with \"then $2.\""
    grep -q "apt-get install" "$work/calls" && fail "tried to install anyway"
}

mv "$work/bin/sudo" "$work/bin/sudo.off"
run user-without-sudo "cmake sox" STUB_UID=1000 -- --tests
paragraph_check "sudo is not installed" "run it again" su
run user-without-sudo-under-make "cmake sox" STUB_UID=1000 MAKELEVEL=1 -- --tests
paragraph_check "sudo is not installed" "run make again" su
mv "$work/bin/sudo.off" "$work/bin/sudo"

run user-refused-by-sudo "cmake sox" STUB_UID=1000 STUB_SUDO_FAILS=1 -- --tests
paragraph_check "cannot use sudo" "run it again" su

run offline "cmake sox" STUB_OFFLINE=1 MAKELEVEL=1 -- --tests
paragraph_check "no package source could be reached" "run make again"

run unknown-argument "" -- --everything
[ "$status" -eq 2 ] || fail "status $status, not 2"

[ "$failed" -eq 0 ] && echo "install-deps: each set, nothing called when all is present, one paragraph when it cannot"
exit "$failed"
