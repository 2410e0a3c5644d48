#!/usr/bin/env bash
# Whole-process time of `flowmere-cli show` (text and --json) on a generated 40-vertical ZOX file
# with 10 points per vertical and raw samples: start-up, decoding, side files, discharge, ISO 748,
# quality issues, verticals table, summary.
# Usage: show_zox.sh BIN_DIR SOURCE_DIR
source "$(dirname "$0")/lib/bench.sh" "$@"
zox="$work/BENCH.ZOX"
if ! "$bin/zox_gen" --verticals 40 --method 10 --multipoints 10 --samples 3 --issues "$zox" >/dev/null 2>&1; then
  echo "zox_gen failed; nothing measured"
  exit 0
fi
"$bin/flowmere-cli" show "$zox" >/dev/null 2>&1 || { echo "flowmere-cli show failed on $zox; nothing measured"; exit 0; }
runs=${RUNS:-50}
for mode in text json; do
  opt=()
  [ $mode = json ] && opt=(--json)
  echo "flowmere-cli show ($mode), ZOX 40 verticals x 10 points ($(stat -c %s "$zox") bytes): $(ms_per_run "$runs" "$cli" show "$zox" "${opt[@]}") ms per run ($runs runs)"
done
