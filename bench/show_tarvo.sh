#!/usr/bin/env bash
# Whole-process time of `flowmere-cli show` (text and --json) on a generated 30-vertical, 60-cell
# Tarvo measurement: start-up, settings, language, load, power-law profiles, discharge, summary.
# Usage: show_tarvo.sh BIN_DIR SOURCE_DIR
source "$(dirname "$0")/lib/bench.sh" "$@"
if ! "$bin/tarvo_gen" "$work" BENCH --verticals 30 --cells 60 >/dev/null 2>&1; then
  echo "tarvo_gen failed; nothing measured"
  exit 0
fi
cfg="$work/BENCH.cfg"
"$bin/flowmere-cli" show "$cfg" >/dev/null 2>&1 || { echo "flowmere-cli show failed on $cfg; nothing measured"; exit 0; }
runs=${RUNS:-50}
for mode in text json; do
  opt=()
  [ $mode = json ] && opt=(--json)
  echo "flowmere-cli show ($mode), Tarvo 30 verticals x 60 cells: $(ms_per_run "$runs" "$cli" show "$cfg" "${opt[@]}") ms per run ($runs runs)"
done
