#!/usr/bin/env bash
# The calculation settings in flowmere-cli: every key of the settings file is in force, each option
# gives the same result as its stored key, an option replaces the stored key, and show --json
# says which settings were used.
source "$(dirname "$0")/lib/common.sh" "$@"
cp "$src/examples/zox/RIVER1.ZOX" "$work/"
cp -r "$src/examples/tarvo/clean/." "$work/"

python3 - "$bin/flowmere-cli" "$work" <<'PY' || fail=1
import json, os, subprocess, sys
cli, tmp = sys.argv[1], sys.argv[2]
zox, tarvo = os.path.join(tmp, "RIVER1.ZOX"), os.path.join(tmp, "MEAS.cfg")
failed = False
def check(cond, what):
    global failed
    if not cond:
        print("FAIL:", what); failed = True

def ini(name, lines):
    path = os.path.join(tmp, name + ".INI")
    with open(path, "w") as f: f.write("[Settings]\r\n" + "".join(l + "\r\n" for l in lines))
    return path

def show(path, settings, *options):
    r = subprocess.run([cli, "show", path, "--json", "--settings", settings, *options], capture_output=True, text=True)
    if r.returncode != 0:
        check(False, "show %s %s: %s" % (path, options, r.stderr)); return None
    return json.loads(r.stdout)

empty = ini("empty", [])
# (file, stored keys, the same as options, an option that puts the default back)
cases = [
    (zox, ["UseNumericalAverage=1"], ["--numerical-average"], ["--no-numerical-average"]),
    (zox, ["BottomCoefficient=0.5"], ["--bottom-coefficient", "0.5"], ["--bottom-coefficient", "0"]),
    (tarvo, ["DepthPercent=60"], ["--depth-percent", "60"], ["--depth-percent", "80"]),
    (tarvo, ["PowerLaw=4"], ["--power-law", "4"], ["--power-law", "6"]),
    (tarvo, ["UseBeam3Only=1", "UseBeam3Threshold=3.5"], ["--beam3-only", "3.5"], ["--no-beam3-only"]),
    (tarvo, ["UseBeam3=0"], ["--no-beam3"], ["--beam3"]),
    (tarvo, ["UseCompass=1"], ["--compass"], ["--no-compass"]),
]
for i, (path, keys, options, back) in enumerate(cases):
    stored = ini("case%d" % i, keys)
    plain, by_key, by_option, overridden = (show(path, empty), show(path, stored), show(path, empty, *options),
                                            show(path, stored, *back))
    if None in (plain, by_key, by_option, overridden): continue
    q = lambda d: d["result"]["discharge"]
    check(q(by_key) == q(by_option), "%s: stored %s gives %s, option %s gives %s" % (os.path.basename(path), keys, q(by_key), options, q(by_option)))
    check(by_key["settings"] == by_option["settings"], "%s: settings %s vs %s" % (keys, by_key["settings"], by_option["settings"]))
    # (--no-beam3-only leaves the stored threshold, which then counts for nothing.)
    same = lambda d: {k: v for k, v in d["settings"].items() if not (back == ["--no-beam3-only"] and k == "beam3_threshold")}
    check(q(overridden) == q(plain) and same(overridden) == same(plain), "%s: %s does not replace the stored key" % (keys, back))
    # The keys that change a computation on these examples must change it.
    if keys[0].split("=")[0] in ("UseNumericalAverage", "DepthPercent", "PowerLaw", "UseBeam3"):
        check(q(by_key) != q(plain), "%s changed nothing" % keys)

s = show(tarvo, ini("all", ["UseNumericalAverage=1", "DepthPercent=60", "PowerLaw=7", "UseCompass=1", "UseBeam3=0",
                           "UseBeam3Only=1", "UseBeam3Threshold=2.5", "BottomCoefficient=0.9", "Units=1"]))["settings"]
check(s == {"units": 2, "numerical_average": True, "bottom_coefficient": 0.9, "power_law": 7, "depth_percent": 60,
            "compass": True, "beam3": False, "beam3_only": True, "beam3_threshold": 2.5, "fixed_cell_size": 0,
            "max_percent_q": 10, "warning_percent_q": 5}, "settings object %s" % s)

for bad in (["--depth-percent", "65"], ["--depth-percent", "110"], ["--power-law", "11"], ["--power-law", "x"],
            ["--beam3-only", "deep"]):
    r = subprocess.run([cli, "show", zox, "--settings", empty, *bad], capture_output=True, text=True)
    check(r.returncode == 2 and bad[0] in r.stderr, "%s: status %d, %s" % (bad, r.returncode, r.stderr))
sys.exit(1 if failed else 0)
PY
exit $fail
