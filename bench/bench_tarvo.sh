#!/usr/bin/env bash
# Whole-process time of `flowmere-cli show` on the clean Tarvo example (30 verticals, 60 cells).
# Usage: bench_tarvo.sh BIN_DIR SOURCE_DIR
source "$(dirname "$0")/lib/bench.sh" "$@"
cfg="$src/examples/tarvo/clean/MEAS.cfg"
if ! "$bin/flowmere-cli" show "$cfg" >/dev/null 2>&1; then
  echo "flowmere-cli show is not available or failed on $cfg; nothing measured"
  exit 0
fi
runs=50
echo "flowmere-cli show MEAS.cfg: $(ms_per_run $runs "$cli" show "$cfg") ms per run ($runs runs)"
