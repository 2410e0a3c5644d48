#!/usr/bin/env bash
# Whole-process time of `flowmere-cli show` on a generated 40-vertical ZOX measurement with
# 10 points per vertical and raw samples.
# Usage: bench_zox.sh BIN_DIR SOURCE_DIR
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
file="$tmp/BENCH.ZOX"
if ! "$bin/zox_gen" --verticals 40 --method 10 --multipoints 10 --samples 5 --seed 40 "$file" >/dev/null ||
   ! "$bin/flowmere-cli" show "$file" >/dev/null 2>&1; then
  echo "zox_gen or flowmere-cli show is not available or failed; nothing measured"
  exit 0
fi
runs=50
start=$(date +%s%N)
for _ in $(seq $runs); do "$bin/flowmere-cli" show "$file" >/dev/null; done
end=$(date +%s%N)
awk -v ns=$((end - start)) -v n=$runs -v size=$(stat -c %s "$file") \
  'BEGIN { printf "flowmere-cli show (40 verticals x 10 points, %d bytes): %.2f ms per run (%d runs)\n", size, ns / 1e6 / n, n }'
