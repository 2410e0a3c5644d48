#!/usr/bin/env bash
# Whole-process time of `flowmere-cli show` (text and --json) on a generated 30-vertical, 60-cell
# Tarvo measurement: start-up, settings, language, load, power-law profiles, discharge, summary.
# Usage: show_tarvo.sh BIN_DIR SOURCE_DIR
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! "$bin/tarvo_gen" "$tmp" BENCH --verticals 30 --cells 60 >/dev/null 2>&1; then
  echo "tarvo_gen failed; nothing measured"
  exit 0
fi
cfg="$tmp/BENCH.cfg"
"$bin/flowmere-cli" show "$cfg" >/dev/null 2>&1 || { echo "flowmere-cli show failed on $cfg; nothing measured"; exit 0; }
runs=${RUNS:-50}
for mode in text json; do
  opt=()
  [ $mode = json ] && opt=(--json)
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$bin/flowmere-cli" show "$cfg" "${opt[@]}" >/dev/null; done
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v n="$runs" -v m="$mode" \
    'BEGIN { printf "flowmere-cli show (%s), Tarvo 30 verticals x 60 cells: %.2f ms per run (%d runs)\n", m, ns / 1e6 / n, n }'
done
