#!/usr/bin/env bash
# Throughput of `flowmere-cli summary` over archives: 10 000 generated ZOX files and 2 000 Tarvo
# measurements, with --jobs 1 and --jobs 2, as files per second beside the time `cat` needs to read
# the same files. The measurements are generated here (a set of distinct ones, copied up to the
# count). Sizes: BENCH_ZOX_FILES, BENCH_TARVO_FILES, BENCH_DISTINCT.
# Usage: summary_batch.sh BIN_DIR SOURCE_DIR
source "$(dirname "$0")/lib/bench.sh" "$@"
zox_count=${BENCH_ZOX_FILES:-10000}
tarvo_count=${BENCH_TARVO_FILES:-2000}
distinct=${BENCH_DISTINCT:-100}
fixed_clock
printf '[Settings]\r\n' >"$work/Flowmere.INI"

now() { date +%s%N; }
rate() { # label, files, nanoseconds
  awk -v l="$1" -v n="$2" -v ns="$3" 'BEGIN { s = ns / 1e9; printf "%-34s %6d files %8.2f s %9.1f files/s\n", l, n, s, n / s }'
}

measure() { # label, list file, files per measurement for cat
  local label=$1 list=$2
  local n
  n=$(wc -l <"$list")
  local t0 t1
  xargs -a "$list.cat" cat >/dev/null # the same warm page cache for every run
  t0=$(now)
  xargs -a "$list.cat" cat >/dev/null
  t1=$(now)
  rate "$label: cat" "$n" $((t1 - t0))
  for jobs in 1 2; do
    t0=$(now)
    xargs -a "$list" "$cli" --settings "$work/Flowmere.INI" summary --jobs "$jobs" >"$work/rows" 2>"$work/errors"
    t1=$(now)
    rate "$label: summary --jobs $jobs" "$n" $((t1 - t0))
    local rows failed
    rows=$(grep -vc '^file' "$work/rows")
    failed=$(grep -c ': failed:' "$work/errors")
    [ "$failed" -eq 0 ] || echo "  ($failed files failed, $rows rows)"
  done
}

# ZOX files.
if [ -x "$bin/zox_gen" ]; then
  zox_batch "$work/zox" "$work/zox.list" "$zox_count" "$distinct" 10 20 || exit 1
  cp "$work/zox.list" "$work/zox.list.cat"
  measure "ZOX" "$work/zox.list"
else
  echo "zox_gen not built: ZOX part skipped"
fi

# Tarvo measurements: NAME.cfg and the folder NAME/ with Verticals.dat.
if [ -x "$bin/tarvo_gen" ]; then
  mkdir -p "$work/gen" "$work/tarvo"
  for i in $(seq 1 "$distinct"); do
    "$bin/tarvo_gen" "$work/gen" "G$i" --seed "$i" --verticals $((10 + i % 25)) >/dev/null || exit 1
  done
  : >"$work/tarvo.list"
  : >"$work/tarvo.list.cat"
  for i in $(seq 1 "$tarvo_count"); do
    g=$(((i - 1) % distinct + 1))
    cp "$work/gen/G$g.cfg" "$work/tarvo/T$i.cfg"
    mkdir -p "$work/tarvo/T$i"
    cp "$work/gen/G$g/Verticals.dat" "$work/tarvo/T$i/Verticals.dat"
    echo "$work/tarvo/T$i.cfg" >>"$work/tarvo.list"
    printf '%s\n%s\n' "$work/tarvo/T$i.cfg" "$work/tarvo/T$i/Verticals.dat" >>"$work/tarvo.list.cat"
  done
  measure "Tarvo" "$work/tarvo.list"
else
  echo "tarvo_gen not built: Tarvo part skipped"
fi
