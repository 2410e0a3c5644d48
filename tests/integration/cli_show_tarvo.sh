#!/usr/bin/env bash
# flowmere-cli show on the committed Tarvo examples: the summary texts, the JSON document (parsed
# and checked), the settings that change the display, and the failure messages with their exit status.
source "$(dirname "$0")/lib/common.sh" "$@"
cp -r "$src/examples/tarvo/clean" "$work/clean"
cfg="$work/clean/MEAS.cfg"

out=$("$cli" show "$cfg" 2>"$work/err") || { echo "show failed: $(cat "$work/err")"; fail=1; }
[ -s "$work/err" ] && { echo "unexpected messages: $(cat "$work/err")"; fail=1; }
grep -q "^Site:                : MEAS " <<<"$out" || { echo "site line missing"; fail=1; }
grep -q "^Discharge(m³/s)      : [0-9]*\.[0-9]\{4\} " <<<"$out" || { echo "discharge line missing"; fail=1; }
grep -q "^Wetted Perimeter(m)  : " <<<"$out" || { echo "second memo missing"; fail=1; }

"$cli" show "$cfg" --json >"$work/doc.json" || { echo "show --json failed"; fail=1; }
python3 - "$work/doc.json" "$cfg" <<'PY' || fail=1
import json, sys
d = json.load(open(sys.argv[1]))
def check(cond, what):
    if not cond:
        print("json:", what); sys.exit(1)
check(list(d) == ["file", "kind", "units", "site", "settings", "result", "uncertainty", "configuration",
                  "verticals", "summary", "messages"], "top-level keys %s" % list(d))
check(d["file"] == sys.argv[2] and d["kind"] == "tarvo" and d["units"] == 1 and d["site"] == "MEAS", "identity")
r = d["result"]
for k in ["verticals", "points", "discharge", "discharge_std", "width", "area", "mean_depth", "mean_velocity",
          "wetted_perimeter", "max_point_velocity", "min_point_velocity", "max_surface_velocity",
          "mean_surface_velocity", "mean_snr", "mean_temperature", "mean_flow_angle", "mean_ice_thickness",
          "mean_slush_thickness", "slush_area"]:
    check(k in r, "result." + k)
check(r["verticals"] == 30 and len(d["verticals"]) == 30, "30 verticals")
check(d["uncertainty"] is None, "no ISO uncertainty for Tarvo")
check(r["max_surface_velocity"] == -9999, "surface velocity not measured")
v = d["verticals"]
check(all(a["position"] < b["position"] for a, b in zip(v, v[1:])), "verticals ascend by position")
check(abs(sum(x["discharge"] for x in v) + v[0]["edge_discharge"] + v[-1]["edge_discharge"] - r["discharge"])
      < 1e-3 * max(1, abs(r["discharge"])), "segment discharges add up to Q")
check(set(v[0]) == {"number", "index", "valid", "method", "position", "depth", "mean_velocity", "heading",
                    "good_cells", "discharge", "discharge_std", "rel_std", "segment_width", "left", "right",
                    "edge_discharge"}, "vertical keys")
c = d["configuration"]
check(len(c) == 20 and c["operator"] == "tarvo_gen", "configuration")
s = d["summary"]
f = s["fields"]
check(f["edTotalDischarge"] == "%.4f" % r["discharge"], "edTotalDischarge %s" % f["edTotalDischarge"])
check(f["edWidth"] == "%.2f" % abs(c["edge1_position"] - c["edge2_position"]), "edWidth")
check(f["edInstrument"] == "Tarvo" and f["edMeasureMethod"] == "Powerlaw" and f["edSectionMethod"] == "MID", "texts")
check(f["edMeanSurfaceVelocity"] == "" and f["edSurfaceFactor"] == "--", "empty surface fields")
check(len(s["memo1"]) == 9 and s["memo1"][0].startswith("Site:                : MEAS"), "memo1")
check(s["memo2"][0].startswith("Velocity Min.(m/s)   : "), "memo2")
check(d["messages"] == [], "messages %s" % d["messages"])
PY

# The raw variant reads the other file.
raw=$("$cli" show --raw "$cfg" --json | python3 -c 'import json,sys; print(json.load(sys.stdin)["result"]["discharge"])')
std=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["result"]["discharge"])' "$work/doc.json")
[ "$raw" != "$std" ] || { echo "--raw read the standard file"; fail=1; }

# Imperial display units from the settings: factors, unit texts and the month-first date.
printf '[Settings]\r\nUnits=1\r\n' >"$work/imperial.ini"
imp=$("$cli" show "$cfg" --settings "$work/imperial.ini")
grep -q "^Discharge(ft³/s)     : " <<<"$imp" || { echo "imperial discharge caption missing"; fail=1; }
grep -q "^Date/Time            : 05/14/2024 " <<<"$imp" || { echo "imperial date format missing"; fail=1; }
"$cli" --settings "$work/imperial.ini" show "$cfg" | grep -q "ft³/s" || { echo "global --settings ignored"; fail=1; }

# Failures: message on stderr, non-zero status, nothing on stdout.
mkdir -p "$work/bad"
expect_failure() { # what, expected stderr text, args...
  local what=$1 text=$2; shift 2
  local o
  if o=$("$cli" show "$@" 2>"$work/err"); then echo "$what: succeeded"; fail=1; fi
  grep -qF -- "$text" "$work/err" || { echo "$what: stderr was: $(cat "$work/err")"; fail=1; }
  [ -z "$o" ] || { echo "$what: printed $o"; fail=1; }
}
expect_failure "missing verticals" "File not found:" "$work/bad/NONE.cfg"
grep -qF "$work/bad/NONE/Verticals.dat" "$work/err" || { echo "missing path not named"; fail=1; }
mkdir -p "$work/bad/NOCFG" && cp "$work/clean/MEAS/Verticals.dat" "$work/bad/NOCFG/"
expect_failure "missing configuration" "Could not load Configuration file" "$work/bad/NOCFG.cfg"
mkdir -p "$work/bad/EMPTY" && : >"$work/bad/EMPTY/Verticals.dat" && cp "$cfg" "$work/bad/EMPTY.cfg"
expect_failure "empty verticals" "No verticals data in file:" "$work/bad/EMPTY.cfg"
head -c 20000 /dev/urandom >"$work/bad/EMPTY/Verticals.dat"
"$cli" show "$work/bad/EMPTY.cfg" >/dev/null 2>&1
[ $? -le 1 ] || { echo "random vertical data crashed the CLI"; fail=1; }
expect_failure "unknown type" "Unknown measurement file type" "$work/bad/file.txt"
"$cli" show >/dev/null 2>&1; [ $? -eq 2 ] || { echo "no file: not a usage error"; fail=1; }
"$cli" show "$cfg" --bogus >/dev/null 2>&1; [ $? -eq 2 ] || { echo "unknown option accepted"; fail=1; }
"$cli" show --help | grep -q "in memory: no .ZOX" || { echo "help does not say that a .TSV is read in memory"; fail=1; }
exit $fail
