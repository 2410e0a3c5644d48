#!/usr/bin/env bash
# Lists of measurements for archive runs: --files-from FILE or - (stdin) for summary, export and
# show --json, and summary --jsonl, whose outputs of separate runs concatenate.
source "$(dirname "$0")/lib/common.sh" "$@"
fixed_clock
mkdir -p "$work/a b" "$work/out"
cp "$src/examples/zox/RIVER1.ZOX" "$src/examples/zox/ICE.ZOX" "$work/"
cp "$src/examples/zox/IMPERIAL.ZOX" "$work/a b/"           # a folder name with a blank
cp -r "$src/examples/tarvo/clean/MEAS.cfg" "$src/examples/tarvo/clean/MEAS" "$work/"
cd "$work"
# CR LF line ends and an empty line are taken in stride.
printf 'RIVER1.ZOX\r\n\r\na b/IMPERIAL.ZOX\r\nMEAS.cfg\r\n' >list.txt
printf 'ICE.ZOX\n' >list2.txt

# summary: the list gives the same rows as the files named; - reads standard input.
"$cli" summary RIVER1.ZOX "a b/IMPERIAL.ZOX" MEAS.cfg >named.tsv 2>/dev/null || { echo "summary of named files failed"; fail=1; }
"$cli" summary --files-from list.txt >listed.tsv 2>/dev/null || { echo "summary --files-from failed"; fail=1; }
cmp -s named.tsv listed.tsv || { echo "summary --files-from differs from the files named"; diff named.tsv listed.tsv; fail=1; }
"$cli" summary --files-from - <list.txt >stdin.tsv 2>/dev/null || { echo "summary --files-from - failed"; fail=1; }
cmp -s named.tsv stdin.tsv || { echo "summary --files-from - differs"; fail=1; }

# --jsonl: one object a line, no header; two runs concatenate to the run over both lists.
"$cli" summary --jsonl --files-from list.txt >part1.jsonl 2>/dev/null || { echo "jsonl part 1 failed"; fail=1; }
"$cli" summary --jsonl --files-from list2.txt >part2.jsonl 2>/dev/null || { echo "jsonl part 2 failed"; fail=1; }
cat list.txt list2.txt | "$cli" summary --jsonl --files-from - >whole.jsonl 2>/dev/null || { echo "jsonl whole failed"; fail=1; }
cat part1.jsonl part2.jsonl | cmp -s - whole.jsonl || { echo "jsonl parts do not concatenate to the whole"; fail=1; }
[ "$(wc -l <whole.jsonl)" -eq 4 ] || { echo "jsonl: not one line per measurement"; fail=1; }
grep -v -q '^{"file":.*}$' whole.jsonl && { echo "jsonl: a line is not one object"; fail=1; }
[ "$(grep -o '"file":"[^"]*"' whole.jsonl | tr '\n' ' ')" = '"file":"RIVER1.ZOX" "file":"a b/IMPERIAL.ZOX" "file":"MEAS.cfg" "file":"ICE.ZOX" ' ] \
  || { echo "jsonl: files out of order: $(grep -o '"file":"[^"]*"' whole.jsonl)"; fail=1; }
# The same values as the table, numbers as numbers; a Tarvo measurement has no uncertainty (null).
q=$(awk -F'\t' 'NR == 2 { print $6 }' named.tsv)
grep -q "^{\"file\":\"RIVER1.ZOX\",\"kind\":\"zox\",.*\"discharge\":$q," whole.jsonl || { echo "jsonl: discharge $q of RIVER1 not a number"; fail=1; }
grep -q '"file":"MEAS.cfg","kind":"tarvo".*"uncertainty":null}$' whole.jsonl || { echo "jsonl: Tarvo uncertainty not null"; fail=1; }
head -1 named.tsv | tr '\t' '\n' >columns.txt
sed -n 1p whole.jsonl | grep -o '"[a-z_]*":' | tr -d '":' | cmp -s - columns.txt || { echo "jsonl keys differ from the columns"; fail=1; }

# A missing file fails alone: named on stderr, status 1, the others still there.
printf 'RIVER1.ZOX\nnot-there.ZOX\nICE.ZOX\n' >broken.txt
"$cli" summary --jsonl --files-from broken.txt >broken.jsonl 2>broken.err
[ $? -eq 1 ] || { echo "a failed file must give status 1"; fail=1; }
[ "$(wc -l <broken.jsonl)" -eq 2 ] || { echo "the loadable files must still be summarised"; fail=1; }
grep -q "not-there.ZOX" broken.err || { echo "the failed file is not named"; fail=1; }
# An empty list is an empty archive; a list that cannot be read is an error.
: >empty.txt
[ "$("$cli" summary --jsonl --files-from empty.txt)" = "" ] || { echo "empty list printed rows"; fail=1; }
"$cli" summary --files-from no-such-list.txt >/dev/null 2>&1; [ $? -eq 2 ] || { echo "unreadable list must be a usage error"; fail=1; }
"$cli" summary --files-from >/dev/null 2>&1; [ $? -eq 2 ] || { echo "--files-from without a value accepted"; fail=1; }
"$cli" summary --csv --jsonl RIVER1.ZOX >/dev/null 2>&1; [ $? -eq 2 ] || { echo "--csv with --jsonl accepted"; fail=1; }

# show --json --files-from: one full document a line, the same as show --json of each file.
"$cli" show --json --files-from list2.txt >show.jsonl 2>/dev/null || { echo "show --json --files-from failed"; fail=1; }
"$cli" show --json ICE.ZOX >show.json 2>/dev/null
[ "$(wc -l <show.jsonl)" -eq 1 ] && grep -q '^{"file":"ICE.ZOX","kind":"zox",.*}$' show.jsonl || { echo "show --json --files-from: not one document a line"; fail=1; }
q=$(grep -o '"discharge": [^,]*' show.json | head -1 | cut -d' ' -f2)
grep -q "\"discharge\":$q," show.jsonl || { echo "show --json line differs from the document ($q)"; fail=1; }
"$cli" show --files-from list2.txt >/dev/null 2>&1; [ $? -eq 2 ] || { echo "show --files-from without --json accepted"; fail=1; }

# export: every listed file gets its export and an outcome line.
"$cli" export xml --files-from list.txt --out-dir out >export.txt 2>&1 || { echo "export --files-from failed: $(cat export.txt)"; fail=1; }
[ "$(grep -c '^ok ' export.txt)" -eq 3 ] || { echo "export outcome lines: $(cat export.txt)"; fail=1; }
ls out/RIVER1.XML out/IMPERIAL.XML out/MEAS.XML >/dev/null 2>&1 || { echo "exports missing: $(ls out)"; fail=1; }

[ $fail -eq 0 ] && echo "files-from: ok"
exit $fail
