#!/usr/bin/env bash
# Whole-process time of `flowmere-cli show` on the clean Tarvo example (30 verticals, 60 cells).
# Usage: bench_tarvo.sh BIN_DIR SOURCE_DIR
set -u
bin=$1
src=$2
cfg="$src/examples/tarvo/clean/MEAS.cfg"
if ! "$bin/flowmere-cli" show "$cfg" >/dev/null 2>&1; then
  echo "flowmere-cli show is not available or failed on $cfg; nothing measured"
  exit 0
fi
runs=50
start=$(date +%s%N)
for _ in $(seq $runs); do "$bin/flowmere-cli" show "$cfg" >/dev/null; done
end=$(date +%s%N)
awk -v ns=$((end - start)) -v n=$runs 'BEGIN { printf "flowmere-cli show MEAS.cfg: %.2f ms per run (%d runs)\n", ns / 1e6 / n, n }'
