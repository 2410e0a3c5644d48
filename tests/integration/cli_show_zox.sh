#!/usr/bin/env bash
# flowmere-cli show on the committed ZOX examples (metric, imperial, ice, quick check): the JSON
# document with its point-measurement additions, the calculation options, the diagnostic trace,
# the ZOX data listing, and the messages of unreadable files.
source "$(dirname "$0")/lib/common.sh" "$@"
cp "$src"/examples/zox/* "$work/"

for f in RIVER1.ZOX IMPERIAL.ZOX ICE.ZOX CHECK.QQC; do
  "$cli" show "$work/$f" --json >"$work/$f.json" 2>"$work/err" || { echo "show $f failed: $(cat "$work/err")"; fail=1; }
done
python3 - "$work" <<'PY' || fail=1
import json, sys, os
t = sys.argv[1]
def load(name): return json.load(open(os.path.join(t, name + ".json")))
def check(cond, what):
    if not cond:
        print("json:", what); sys.exit(1)

d = load("RIVER1.ZOX")
check(list(d) == ["file", "kind", "units", "site", "settings", "result", "uncertainty", "configuration", "verticals",
                  "summary", "messages", "slots", "verticals_table", "warnings", "issues", "time_series",
                  "qa_fields"], "top-level keys %s" % list(d))
check(d["kind"] == "zox" and d["units"] == 1 and d["site"] == "RIVER1", "identity")
u = d["uncertainty"]
check(sorted(u) == sorted(["overall", "verticals", "accuracy", "depth", "method", "velocity", "width"]), "uncertainty keys")
check(u["overall"] > u["verticals"] > 0 and u["accuracy"] == 1.0, "uncertainty values")
f = d["summary"]["fields"]
r = d["result"]
check(f["edTotalDischarge"] == "%.4f" % r["discharge"], "edTotalDischarge")
check(f["edOverall"] == "%.1f" % u["overall"], "edOverall")
check(f["edInstrument"] == "ZOX" and f["edMeasureMethod"] == "3 Points", "texts")
slots = d["slots"]
used = [s for s in slots if s["state"] == 1]
check(len(used) == len(d["verticals"]) > 0, "used slots = verticals")
check(set(slots[0]) == {"number", "state", "method", "position", "depth", "gauge", "mean_velocity", "segment_width",
                        "left", "right", "discharge", "discharge_std", "edge_discharge", "area", "bottom_coefficient",
                        "ice_thickness", "ice_bottom", "slush_bottom", "first_time", "last_time", "points"}, "slot keys")
p = slots[0]["points"][0]
check(set(p) == {"valid", "number", "depth", "vertical_depth", "vx", "vy", "std", "snr1", "snr2", "temperature",
                 "corr1", "corr2", "amp1", "amp2", "start_time", "end_time"}, "point keys")
check(0 < p["depth"] <= p["vertical_depth"] < 50 and abs(p["vx"]) < 10 and 0 < p["snr1"] < 100, "point units %s" % p)
check(all(len(s["points"]) <= 10 for s in slots), "at most 10 points")
check(len(d["time_series"]) == sum(len(s["points"]) for s in used), "one time-series line per point")
check(len(d["verticals_table"]) == 2 + len(used) and d["verticals_table"][0].startswith("Time"), "verticals table")
check(d["messages"] == [], "messages %s" % d["messages"])

i = load("IMPERIAL.ZOX")
check(i["units"] == 2, "imperial units")
w = abs(i["configuration"]["edge1_position"] - i["configuration"]["edge2_position"])
check(abs(float(i["summary"]["fields"]["edWidth"]) - w * 0.3048) < 0.006, "metric display of imperial data")
check("(m)" in i["verticals_table"][1], "metric unit line")

c = load("ICE.ZOX")
check(c["summary"]["fields"]["edIceFactor"] != "--" and "IceTh." in c["verticals_table"][0], "ice columns")
check(c["result"]["mean_ice_thickness"] > 0, "mean ice thickness")

q = load("CHECK.QQC")
check(q["kind"] == "qqc" and len(q["qa_fields"]) > 1, "quick check")
check(q["messages"] == ["Error showing verticals. (Maybe all verticals are marked invalid ?)"], "qqc messages %s" % q["messages"])
PY

# A quick check in lower case, text mode: the check tables follow the (empty) summary.
cp "$work/CHECK.QQC" "$work/lower.qqc"
"$cli" show "$work/lower.qqc" 2>/dev/null | grep -q "^Quick Quality Check" || { echo "qqc tables missing"; fail=1; }

# The calculation options: equal weights for 3-point verticals change the result.
q1=$("$cli" show "$work/RIVER1.ZOX" --json | python3 -c 'import json,sys; print(json.load(sys.stdin)["result"]["discharge"])')
q2=$("$cli" show "$work/RIVER1.ZOX" --numerical-average --json | python3 -c 'import json,sys; print(json.load(sys.stdin)["result"]["discharge"])')
[ "$q1" != "$q2" ] || { echo "--numerical-average changed nothing"; fail=1; }
# Converted Torvel data carry no coefficient records: every slot takes the default.
"$bin/torvel_gen" -o "$work/t.tsv" >/dev/null
"$cli" show "$work/t.tsv" --bottom-coefficient 0.5 --json | python3 -c '
import json,sys; s=json.load(sys.stdin)["slots"]; sys.exit(0 if s and all(x["bottom_coefficient"] == 0.5 for x in s) else 1)' \
  || { echo "--bottom-coefficient not applied"; fail=1; }
"$cli" show "$work/RIVER1.ZOX" --bottom-coefficient x >/dev/null 2>&1; [ $? -eq 2 ] || { echo "bad coefficient accepted"; fail=1; }

# The diagnostic trace only when asked for, in the side-file folder (here: beside the program).
rm -f "$bin/DEBUG.TXT" ./DEBUG.TXT "$work/DEBUG.TXT"
"$cli" show "$work/RIVER1.ZOX" >/dev/null
[ ! -e "$bin/DEBUG.TXT" ] || { echo "DEBUG.TXT written without --debug-trace"; fail=1; }
(cd "$work" && "$cli" show RIVER1.ZOX --debug-trace >/dev/null)
[ -s "$bin/DEBUG.TXT" ] || { echo "no DEBUG.TXT with --debug-trace"; fail=1; }
[ ! -e "$work/DEBUG.TXT" ] || { echo "DEBUG.TXT written into the current folder"; fail=1; }
[ -s "$bin/rawpointdata.tmp" ] && [ -s "$bin/rawpointdata.bin" ] || { echo "no side files with --debug-trace"; fail=1; }
rm -f "$bin/DEBUG.TXT" "$bin/rawpointdata.tmp" "$bin/rawpointdata.bin"

# The ZOX data listing, plain and rich text, default name beside the file.
out=$("$cli" export zoxtext "$work/RIVER1.ZOX") || { echo "export zoxtext failed"; fail=1; }
[ -s "$work/RIVER1.TXT" ] && [ -s "$work/RIVER1.TXT.RTF" ] || { echo "listing files missing: $out"; fail=1; }
"$cli" export zoxtext "$work/RIVER1.ZOX" -o "$work/nodet.txt" --no-details >/dev/null
[ "$(wc -c <"$work/nodet.txt")" -lt "$(wc -c <"$work/RIVER1.TXT")" ] || { echo "--no-details changed nothing"; fail=1; }

# Unreadable files: the loader's messages, non-zero status, no crash.
expect_failure() { # what, expected stderr text, file
  if "$cli" show "$3" >/dev/null 2>"$work/err"; then echo "$1: succeeded"; fail=1; fi
  grep -qF -- "$2" "$work/err" || { echo "$1: stderr was: $(cat "$work/err")"; fail=1; }
}
expect_failure "missing" "File not found:" "$work/none.ZOX"
"$bin/zox_gen" --empty "$work/empty.ZOX" >/dev/null
expect_failure "empty" "Error while reading verticals data in:" "$work/empty.ZOX"
"$bin/zox_gen" --qqc --no-header "$work/nohead.QQC" >/dev/null
expect_failure "no header" "No Configuration data found in:" "$work/nohead.QQC"
head -c 100000 /dev/urandom >"$work/random.ZOX"
"$cli" show "$work/random.ZOX" >/dev/null 2>&1; [ $? -le 1 ] || { echo "random bytes crashed the CLI"; fail=1; }
for opt in "--garbage" "--truncate 100" "--bad-crc 5" "--vertical-100" "--eleventh-point"; do
  "$bin/zox_gen" $opt "$work/fault.ZOX" >/dev/null
  "$cli" show "$work/fault.ZOX" --json >/dev/null 2>&1; rc=$?
  [ $rc -le 1 ] || { echo "zox_gen $opt crashed the CLI ($rc)"; fail=1; }
done
exit $fail
