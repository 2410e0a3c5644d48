#!/usr/bin/env bash
# Generated ZOX measurements, clean and with every fault option, through `flowmere-cli show`:
# the clean ones load, the faulty ones load or end with their documented message, none crashes.
source "$(dirname "$0")/lib/common.sh" "$@"
expect() { # expected-status file [grep-pattern-on-stderr]
  local want=$1 file=$2 pattern=${3:-}
  "$cli" show "$file" >"$work/out" 2>"$work/err"
  local rc=$?
  if [ $rc -ge 128 ]; then echo "CRASH ($rc): $file"; fail=1; return; fi
  if [ "$want" = ok ] && [ $rc -ne 0 ]; then echo "FAILED ($rc): $file"; cat "$work/err"; fail=1; fi
  if [ "$want" = error ] && [ $rc -eq 0 ]; then echo "NOT REPORTED: $file"; fail=1; fi
  if [ -n "$pattern" ] && ! grep -q "$pattern" "$work/err"; then echo "MESSAGE MISSING ($pattern): $file"; cat "$work/err"; fail=1; fi
}
gen() { "$bin/zox_gen" "$@" >/dev/null || { echo "zox_gen failed: $*"; fail=1; }; }

for ex in RIVER1.ZOX IMPERIAL.ZOX ICE.ZOX; do expect ok "$src/examples/zox/$ex"; done
grep -q "Discharge" "$work/out" || { echo "no summary printed"; fail=1; }

n=0
for opts in "--method mixed --issues" "--imperial --method 4" "--ice --mean-section" "--method 10 --multipoints 10" \
            "--bad-crc 5" "--garbage" "--unknown-kinds" "--eleventh-point --method 10 --multipoints 10" \
            "--remeasure" "--all-invalid-slot" "--vertical-100" "--truncate 37" "--garbage --unknown-kinds --bad-crc 3 --truncate 501"; do
  n=$((n + 1))
  gen $opts --seed $n "$work/F$n.ZOX"
  expect ok "$work/F$n.ZOX"
done
gen --qqc "$work/Q.qqc"; expect ok "$work/Q.qqc"
gen --no-header "$work/NH.ZOX"; expect error "$work/NH.ZOX" "Error while reading verticals data in:"
gen --no-header --qqc "$work/NH.QQC"; expect error "$work/NH.QQC" "No Configuration data found in:"
gen --empty "$work/E.ZOX"; expect error "$work/E.ZOX" "Error while reading verticals data in:"
head -c 100000 /dev/urandom > "$work/R.ZOX"; expect any "$work/R.ZOX"

# The side files land in the cache folder, not in the current folder.
(cd "$work" && XDG_CACHE_HOME="$work/cache" "$bin/flowmere-cli" show "$src/examples/zox/RIVER1.ZOX" >/dev/null 2>&1)
[ -e "$work/rawpointdata.tmp" ] && { echo "side file in the current folder"; fail=1; }
[ -e "$work/DEBUG.TXT" ] && { echo "DEBUG.TXT in the current folder"; fail=1; }
exit $fail
