#!/usr/bin/env bash
# Throughput of `flowmere-cli export report --format pdf` over a batch: 200 generated ZOX files
# (a set of distinct ones, copied up to the count) on two worker processes, as files per second,
# with the size of the PDFs written. Sizes: BENCH_PDF_FILES, BENCH_PDF_DISTINCT, BENCH_PDF_JOBS.
# Usage: report_pdf_batch.sh BIN_DIR SOURCE_DIR
source "$(dirname "$0")/lib/bench.sh" "$@"
count=${BENCH_PDF_FILES:-200}
distinct=${BENCH_PDF_DISTINCT:-20}
jobs=${BENCH_PDF_JOBS:-2}
[ -x "$bin/zox_gen" ] || { echo "zox_gen not built: skipped"; exit 0; }
fixed_clock
printf '[Settings]\r\n' >"$work/Flowmere.INI"
mkdir -p "$work/pdf"
zox_batch "$work/zox" "$work/list" "$count" "$distinct" 10 20 || exit 1
if ! "$cli" --settings "$work/Flowmere.INI" export report "$work/zox/m1.ZOX" --format pdf -o "$work/probe.pdf" >/dev/null 2>&1; then
  echo "flowmere-cli writes no PDF (built without Qt Gui?): skipped"
  exit 0
fi
t0=$(date +%s%N)
xargs -a "$work/list" "$cli" --settings "$work/Flowmere.INI" export report --format pdf --out-dir "$work/pdf" \
  --jobs "$jobs" >"$work/out" 2>"$work/errors"
t1=$(date +%s%N)
ok=$(grep -c '^ok ' "$work/out")
bytes=$(du -sb "$work/pdf" | cut -f1)
awk -v n="$count" -v ok="$ok" -v ns=$((t1 - t0)) -v j="$jobs" -v b="$bytes" 'BEGIN {
  s = ns / 1e9
  printf "report PDF --jobs %d: %d files (%d written) %8.2f s %8.1f files/s, %.0f kB per PDF\n", j, n, ok, s, n / s, b / n / 1024 }'
[ "$ok" -eq "$count" ] || { echo "  failures:"; head -5 "$work/errors"; }
