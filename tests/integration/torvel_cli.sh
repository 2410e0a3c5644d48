#!/usr/bin/env bash
# Torvel files through flowmere-cli: convert to ZOX, open with show, write back with export torvel,
# and the documented failures.
source "$(dirname "$0")/lib/common.sh" "$@"
gen="$bin/torvel_gen"
fixed_clock

# convert: beside the file with only the last extension replaced, or to -o.
"$gen" -o "$work/a.b.tsv" --verticals 6
out=$("$cli" convert "$work/a.b.tsv")
check "convert exit status" test $? -eq 0
check "convert prints the path" test "$out" = "$work/a.b.ZOX"
check "a.b.ZOX written" test -s "$work/a.b.ZOX"
check "a.ZOX not written" test ! -e "$work/a.ZOX"
"$cli" convert "$work/a.b.tsv" -o "$work/other.zox" >/dev/null
check "convert -o" test -s "$work/other.zox"
check "same bytes either way" cmp -s "$work/a.b.ZOX" "$work/other.zox"

# The converted file opens as a ZOX measurement; the TSV opens as a Torvel import.
"$cli" show "$work/a.b.ZOX" --json > "$work/zox.json"
check "show converted ZOX" test $? -eq 0
"$cli" show "$work/a.b.tsv" --json > "$work/tsv.json"
check "show TSV" test $? -eq 0
check "kind torvel" grep -q '"kind": *"torvel"' "$work/tsv.json"

# export torvel: the file written back keeps every line but the recomputed totals.
for layout in "" "--long --length-unit cm --discharge-unit lps --velocity-unit cm/s"; do
  # shellcheck disable=SC2086
  "$gen" -o "$work/m.tsv" --verticals 9 $layout
  "$cli" export torvel "$work/m.tsv" -o "$work/back.tsv" >/dev/null
  check "export torvel ($layout)" test $? -eq 0
  strip() { grep -v -E '^(Discharge|Area|Mean depth|Mean velocity): ' "$1" | tr -d '\r'; }
  check "write-back keeps lines ($layout)" diff <(strip "$work/m.tsv") <(strip "$work/back.tsv")
done
"$cli" export torvel "$work/m.tsv" >/dev/null
check "export torvel default name" test -s "$work/m_recalc.tsv"

# Committed examples convert.
for f in "$src"/examples/torvel/*.tsv; do
  cp "$f" "$work/example.tsv"
  "$cli" convert "$work/example.tsv" -o "$work/example.ZOX" >/dev/null
  check "example $(basename "$f")" test $? -eq 0
done

# Failures: message on stderr, exit 1, nothing written.
printf 'Site: x\r\n' > "$work/short.tsv"
"$cli" convert "$work/short.tsv" 2> "$work/err.txt" >/dev/null
check "too short: exit 1" test $? -eq 1
check "too short: message" grep -q "Not enough data in Torvel file" "$work/err.txt"
check "too short: nothing written" test ! -e "$work/short.ZOX"
head -c 200000 /dev/urandom > "$work/noise.tsv"
"$cli" convert "$work/noise.tsv" 2>/dev/null >/dev/null
rc=$?
check "noise: exit 1" test $rc -eq 1
"$cli" convert "$work/absent.tsv" 2> "$work/err.txt" >/dev/null
check "missing: exit 1" test $? -eq 1
check "missing: message" grep -q "File not found" "$work/err.txt"
"$cli" convert 2>/dev/null
check "no file: usage" test $? -eq 2
"$cli" convert "$work/a.b.ZOX" -o "$work/a.b.ZOX" 2>/dev/null
check "refuses to replace its input" test $? -eq 1
exit $fail
