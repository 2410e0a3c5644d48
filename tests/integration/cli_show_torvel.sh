#!/usr/bin/env bash
# flowmere-cli show on Torvel files of both layouts (made by torvel_gen): the import is read in
# memory (no .ZOX beside the file), the measurement is shown as a point measurement without
# "+/-", and `export torvel` writes the file back byte for byte.
source "$(dirname "$0")/lib/common.sh" "$@"
[ -x "$bin/torvel_gen" ] || { echo "torvel_gen missing"; exit 1; }
"$bin/torvel_gen" --verticals 9 -o "$work/brevik.01.tsv" >/dev/null || { echo "torvel_gen failed"; exit 1; }
"$bin/torvel_gen" --long --no-time --length-unit cm -o "$work/LONG.TSV" >/dev/null || { echo "torvel_gen failed"; exit 1; }

for f in "$work/brevik.01.tsv" "$work/LONG.TSV"; do
  zox="${f%.*}.ZOX"
  "$cli" show "$f" --json >"$work/doc.json" 2>"$work/err" || { echo "show $f failed: $(cat "$work/err")"; fail=1; continue; }
  [ ! -e "$zox" ] || { echo "$zox written"; fail=1; }
  python3 - "$work/doc.json" <<'PY' || fail=1
import json, sys
d = json.load(open(sys.argv[1]))
def check(cond, what):
    if not cond:
        print("json:", what); sys.exit(1)
check(d["kind"] == "torvel" and d["units"] == 1, "kind/units")
for k in ["slots", "verticals_table", "warnings", "issues", "time_series", "qa_fields"]:
    check(k in d, k)
check(d["uncertainty"] is not None and d["uncertainty"]["overall"] > 0, "ISO uncertainty")
slots = d["slots"]
check(len(slots) == len(d["verticals"]) and len(slots) > 0, "slots and verticals")
check(all(len(s["points"]) >= 1 for s in slots), "points")
f = d["summary"]["fields"]
check(f["edStDDischarge"] == "", "no standard deviation after a Torvel import")
check("+/-" not in d["summary"]["memo1"][3] and d["summary"]["memo1"][3].startswith("Discharge"),
      "memo discharge line without +/-: %r" % d["summary"]["memo1"][3])
check(len(d["time_series"]) == sum(len(s["points"]) for s in slots), "one time-series line per point")
check(d["verticals_table"][0].startswith("Time"), "verticals table title")
PY
done

# Write-back of the imported measurement reproduces the file.
"$cli" export torvel "$work/brevik.01.tsv" -o "$work/back.tsv" >/dev/null || { echo "export torvel failed"; fail=1; }
cmp -s "$work/brevik.01.tsv" "$work/back.tsv" || { echo "write-back differs"; fail=1; }
"$cli" export torvel "$work/LONG.TSV" >/dev/null || { echo "export torvel (default name) failed"; fail=1; }
cmp -s "$work/LONG.TSV" "$work/LONG_recalc.tsv" || { echo "long write-back differs"; fail=1; }

# A file that is not a Torvel measurement: the reader's message, nothing written.
printf 'Site: x\r\n' >"$work/bad.tsv"
if "$cli" show "$work/bad.tsv" >/dev/null 2>"$work/err"; then echo "bad file accepted"; fail=1; fi
grep -q "Not enough data in Torvel file" "$work/err" || { echo "bad file message: $(cat "$work/err")"; fail=1; }
[ ! -e "$work/bad.ZOX" ] || { echo "a failed import wrote a ZOX file"; fail=1; }
exit $fail
