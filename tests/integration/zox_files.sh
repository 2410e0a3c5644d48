#!/usr/bin/env bash
# Generated ZOX measurements, clean and with every fault option, through `flowmere-cli show`:
# the clean ones load, the faulty ones load or end with their documented message, none crashes.
set -u
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() { # expected-status file [grep-pattern-on-stderr]
  local want=$1 file=$2 pattern=${3:-}
  "$bin/flowmere-cli" show "$file" >"$tmp/out" 2>"$tmp/err"
  local rc=$?
  if [ $rc -ge 128 ]; then echo "CRASH ($rc): $file"; fail=1; return; fi
  if [ "$want" = ok ] && [ $rc -ne 0 ]; then echo "FAILED ($rc): $file"; cat "$tmp/err"; fail=1; fi
  if [ "$want" = error ] && [ $rc -eq 0 ]; then echo "NOT REPORTED: $file"; fail=1; fi
  if [ -n "$pattern" ] && ! grep -q "$pattern" "$tmp/err"; then echo "MESSAGE MISSING ($pattern): $file"; cat "$tmp/err"; fail=1; fi
}
gen() { "$bin/zox_gen" "$@" >/dev/null || { echo "zox_gen failed: $*"; fail=1; }; }

for ex in RIVER1.ZOX IMPERIAL.ZOX ICE.ZOX; do check ok "$src/examples/zox/$ex"; done
grep -q "Discharge" "$tmp/out" || { echo "no summary printed"; fail=1; }

n=0
for opts in "--method mixed --issues" "--imperial --method 4" "--ice --mean-section" "--method 10 --multipoints 10" \
            "--bad-crc 5" "--garbage" "--unknown-kinds" "--eleventh-point --method 10 --multipoints 10" \
            "--remeasure" "--all-invalid-slot" "--vertical-100" "--truncate 37" "--garbage --unknown-kinds --bad-crc 3 --truncate 501"; do
  n=$((n + 1))
  gen $opts --seed $n "$tmp/F$n.ZOX"
  check ok "$tmp/F$n.ZOX"
done
gen --qqc "$tmp/Q.qqc"; check ok "$tmp/Q.qqc"
gen --no-header "$tmp/NH.ZOX"; check error "$tmp/NH.ZOX" "Error while reading verticals data in:"
gen --no-header --qqc "$tmp/NH.QQC"; check error "$tmp/NH.QQC" "No Configuration data found in:"
gen --empty "$tmp/E.ZOX"; check error "$tmp/E.ZOX" "Error while reading verticals data in:"
head -c 100000 /dev/urandom > "$tmp/R.ZOX"; check any "$tmp/R.ZOX"

# The side files land in the cache folder, not in the current folder.
(cd "$tmp" && XDG_CACHE_HOME="$tmp/cache" "$bin/flowmere-cli" show "$src/examples/zox/RIVER1.ZOX" >/dev/null 2>&1)
[ -e "$tmp/rawpointdata.tmp" ] && { echo "side file in the current folder"; fail=1; }
[ -e "$tmp/DEBUG.TXT" ] && { echo "DEBUG.TXT in the current folder"; fail=1; }
exit $fail
