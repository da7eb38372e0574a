#!/usr/bin/env bash
# check-content-po on copies of the tree: it passes on the tree as it is, and names each fault
# planted in a copy (a new horse without English, a missing tutorial line, a name too wide, a
# fuzzy entry, a format without its flag), but not a Japanese text inside a comment.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-content-po.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "content_po_test: $*" >&2; exit 1; }

copy() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    (cd "$root" && cp --parents po/en.po src/data/*.cpp src/epilogue/*.cpp src/tutorial/*.cpp \
        src/race/ride_analysis.cpp src/race/race_replay.cpp "$work/tree/")
}

copy
python3 "$root/scripts/check-content-po" "$work/tree" || fail "the tree as it is fails"

copy
t=$work/tree
# A new rival in the weakest group, and a remark on the tutorial that is no text of the game.
sed -i 's|^\(    "ハヤマルジンダイコ.*\)$|\1\n    "ミカケダオシ　　　/4/17/4.92/1000/1600/02/01/03/03/01/02/14/14/14/",|' "$t/src/data/rosters.cpp"
sed -i 's|^\(namespace zarvo::tutorial {\)$|\1\n// "ここは説明だけ" is only a remark; /* "これも" */|' "$t/src/tutorial/tutorial_script.cpp"
grep -q 'ここは説明だけ' "$t/src/tutorial/tutorial_script.cpp" || fail "the remark was not planted"
python3 - "$t/po/en.po" <<'PY'
import sys
p = sys.argv[1]
s = open(p, encoding="utf-8").read()
for old, new in [
    ('msgstr "Kiriyama"', 'msgstr "Kiriyama Taro"'),
    ('msgstr "Black Knight"', 'msgstr "The Black Knight of Old"'),
    ('#, c-format\nmsgid "2着馬 %s"', 'msgid "2着馬 %s"'),
    ('msgid "先行"\nmsgstr', '#, fuzzy\nmsgid "先行"\nmsgstr'),
]:
    assert old in s, old
    s = s.replace(old, new, 1)
# The tutorial's last line loses its English.
i = s.index('msgid "それでは健闘を祈ります！"')
j = s.index("\n", s.index("msgstr", i))
s = s[:i] + 'msgid "それでは健闘を祈ります！"\nmsgstr ""' + s[j:]
open(p, "w", encoding="utf-8").write(s)
PY
if python3 "$root/scripts/check-content-po" "$t" 2>"$work/out"; then fail "a broken copy passes"; fi
for fault in 'no English for "ミカケダオシ"' 'no English for "それでは健闘を祈ります！"' \
    '"Kiriyama Taro" is wider than 9 columns' '"The Black Knight of Old" is wider than 18 columns' \
    '"2着馬 %s" is a format' 'no English for "先行"'; do
    grep -qF "$fault" "$work/out" || { cat "$work/out" >&2; fail "not reported: $fault"; }
done
[ "$(wc -l <"$work/out")" -eq 6 ] || { cat "$work/out" >&2; fail "more than the six faults reported"; }
