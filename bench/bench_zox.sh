#!/usr/bin/env bash
# Whole-process time of `flowmere-cli show` on a generated 40-vertical ZOX measurement with
# 10 points per vertical and raw samples.
# Usage: bench_zox.sh BIN_DIR SOURCE_DIR
source "$(dirname "$0")/lib/bench.sh" "$@"
file="$work/BENCH.ZOX"
if ! "$bin/zox_gen" --verticals 40 --method 10 --multipoints 10 --samples 5 --seed 40 "$file" >/dev/null ||
   ! "$bin/flowmere-cli" show "$file" >/dev/null 2>&1; then
  echo "zox_gen or flowmere-cli show is not available or failed; nothing measured"
  exit 0
fi
runs=50
echo "flowmere-cli show (40 verticals x 10 points, $(stat -c %s "$file") bytes): $(ms_per_run $runs "$cli" show "$file") ms per run ($runs runs)"
