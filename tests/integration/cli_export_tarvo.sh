#!/usr/bin/env bash
# flowmere-cli export text|depth on the clean Tarvo example: default names inside the measurement's
# folder, the options, the settings defaults and the failures.
source "$(dirname "$0")/lib/common.sh" "$@"
cp -r "$src/examples/tarvo/clean" "$work/m"
cfg="$work/m/MEAS.cfg"
verticals=$("$cli" show "$cfg" --json | python3 -c 'import json,sys; print(len(json.load(sys.stdin)["verticals"]))')

# Text file: BASE/BASE.TXT plus one profile file per vertical by default.
out=$("$cli" export text "$cfg") || { echo "export text failed"; fail=1; }
[ "$out" = "$work/m/MEAS/MEAS.TXT" ] || { echo "text default name: $out"; fail=1; }
[ -s "$work/m/MEAS/MEAS.TXT" ] || { echo "MEAS.TXT missing"; fail=1; }
[ -s "$work/m/MEAS/MEAS_001.txt" ] || { echo "profile file _001 missing"; fail=1; }
# --single-file and no summary: one file, and it differs from the full one.
"$cli" export text "$cfg" -o "$work/one.txt" --single-file --no-summary >/dev/null || { echo "export text -o failed"; fail=1; }
[ -s "$work/one.txt" ] && [ ! -e "$work/one_001.txt" ] || { echo "--single-file wrote profile files"; fail=1; }
cmp -s "$work/one.txt" "$work/m/MEAS/MEAS.TXT" && { echo "--no-summary changed nothing"; fail=1; }
# The settings key gives the default.
printf '[Settings]\r\nProfilesToSeparateFiles=0\r\n' >"$work/s.ini"
"$cli" export text "$cfg" -o "$work/s.txt" --settings "$work/s.ini" >/dev/null
[ ! -e "$work/s_001.txt" ] || { echo "ProfilesToSeparateFiles=0 ignored"; fail=1; }

# Depth file: BASE/BASE_DEPTH.TXT, start edge + verticals + end edge, negative depths by default.
out=$("$cli" export depth "$cfg") || { echo "export depth failed"; fail=1; }
[ "$out" = "$work/m/MEAS/MEAS_DEPTH.TXT" ] || { echo "depth default name: $out"; fail=1; }
lines=$(wc -l <"$work/m/MEAS/MEAS_DEPTH.TXT")
[ "$lines" -eq $((verticals + 2)) ] || { echo "depth file has $lines lines for $verticals verticals"; fail=1; }
grep -Eqv "^-?[0-9]+\.[0-9]{2},-?[0-9]+\.[0-9]{2}"$'\r'"\$" "$work/m/MEAS/MEAS_DEPTH.TXT" && { echo "depth line format"; fail=1; }
second=$(sed -n 2p "$work/m/MEAS/MEAS_DEPTH.TXT" | tr -d '\r')
[ "${second#*,-}" != "$second" ] || { echo "default depths are not negative: $second"; fail=1; }
"$cli" export depth "$cfg" -o "$work/pos.txt" --positive --offset 100 >/dev/null
python3 - "$work/m/MEAS/MEAS_DEPTH.TXT" "$work/pos.txt" <<'PY' || fail=1
import sys
neg = [l.strip().split(",") for l in open(sys.argv[1])]
pos = [l.strip().split(",") for l in open(sys.argv[2])]
for (x1, d1), (x2, d2) in zip(neg, pos):
    if x1 != x2 or abs(float(d2) - (100 - float(d1))) > 0.011:
        print("positive+offset line", x2, d2, "vs", x1, d1); sys.exit(1)
PY
if "$cli" export depth "$cfg" --offset abc -o "$work/x.txt" 2>"$work/err" >/dev/null; then echo "bad offset accepted"; fail=1; fi
grep -q "not a valid floating point value" "$work/err" || { echo "bad offset message: $(cat "$work/err")"; fail=1; }
[ ! -e "$work/x.txt" ] || { echo "bad offset wrote a file"; fail=1; }

# Usage errors and kinds that do not fit the measurement.
"$cli" export nosuch "$cfg" >/dev/null 2>&1; [ $? -eq 2 ] || { echo "unknown kind"; fail=1; }
"$cli" export text "$cfg" --bogus >/dev/null 2>&1; [ $? -eq 2 ] || { echo "unknown option"; fail=1; }
"$cli" export zoxtext "$cfg" >/dev/null 2>&1; [ $? -eq 1 ] || { echo "zoxtext of a Tarvo measurement"; fail=1; }
"$cli" export text "$work/none.cfg" >/dev/null 2>&1; [ $? -eq 1 ] || { echo "missing measurement"; fail=1; }
"$cli" export --help | grep -q "^export depth" || { echo "export --help lists no kinds"; fail=1; }
exit $fail
