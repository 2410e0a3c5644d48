#!/usr/bin/env bash
# `flowmere-cli summary` over 2 000 generated ZOX files of about 16 KB each against `cat` reading
# the same files: wall time (median of BENCH_RUNS runs) and the ratio to cat, with --jobs 1 and
# --jobs 2; the largest resident set of one process with 500 and with 2 000 files (memory must not
# grow with the number of files); and whether a summary left any file behind (program folder,
# cache folder, the files' folder).
# Sizes: BENCH_ZOX_FILES (2000), BENCH_DISTINCT (50), BENCH_RUNS (3).
# Targets: within 3x cat with --jobs 1, within 2x with --jobs 2.
# Usage: summary_zox.sh BIN_DIR SOURCE_DIR
set -u
bin=$1
count=${BENCH_ZOX_FILES:-2000}
distinct=${BENCH_DISTINCT:-50}
runs=${BENCH_RUNS:-3}
cli="$bin/flowmere-cli"
if [ ! -x "$bin/zox_gen" ] || [ ! -x /usr/bin/time ]; then
  echo "zox_gen or /usr/bin/time missing: skipped"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FLOWMERE_NOW="2026-01-02 03:04:05"
export XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
printf '[Settings]\r\n' >"$work/Flowmere.INI"

mkdir -p "$work/gen" "$work/zox"
for i in $(seq 1 "$distinct"); do
  # 12..22 verticals: 11 to 21 KB, about 16 KB on average.
  "$bin/zox_gen" --seed "$i" --verticals $((12 + i % 11)) "$work/gen/g$i.ZOX" >/dev/null || exit 1
done
for i in $(seq 1 "$count"); do
  f="$work/zox/m$i.ZOX"
  cp "$work/gen/g$(((i - 1) % distinct + 1)).ZOX" "$f"
  echo "$f" >>"$work/all.list"
done
head -n $((count / 4)) "$work/all.list" >"$work/quarter.list"
bytes=$(xargs -a "$work/all.list" cat | wc -c)
echo "files: $count, $((bytes / count)) bytes each on average"

# Seconds (wall) and kilobytes (largest resident set) of one run: "SECONDS KB".
timed() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/out" 2>"$work/err"
  cat "$work/time"
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

touch "$work/marker"
sleep 1
xargs -a "$work/all.list" cat >/dev/null # warm page cache
cat_runs=() ; j1_runs=() ; j2_runs=()
for r in $(seq 1 "$runs"); do
  cat_runs+=("$(timed xargs -a "$work/all.list" cat | cut -d' ' -f1)")
  for jobs in 1 2; do
    t=$(timed xargs -a "$work/all.list" "$cli" --settings "$work/Flowmere.INI" summary --jobs "$jobs" | cut -d' ' -f1)
    if [ "$jobs" = 1 ]; then j1_runs+=("$t"); else j2_runs+=("$t"); fi
    failed=$(grep -c ': failed:' "$work/err")
    rows=$(grep -vc '^file' "$work/out")
    [ "$failed" -eq 0 ] && [ "$rows" -eq "$count" ] || echo "  (--jobs $jobs: $rows rows, $failed failed)"
  done
done
c=$(printf '%s\n' "${cat_runs[@]}" | median)
t1=$(printf '%s\n' "${j1_runs[@]}" | median)
t2=$(printf '%s\n' "${j2_runs[@]}" | median)
awk -v c="$c" -v t1="$t1" -v t2="$t2" 'BEGIN {
  if (c < 0.01) c = 0.01
  printf "cat                 %7.2f s\n", c
  printf "summary --jobs 1    %7.2f s  %5.1fx cat (target 3x)\n", t1, t1 / c
  printf "summary --jobs 2    %7.2f s  %5.1fx cat (target 2x)\n", t2, t2 / c
}'

for list in quarter all; do
  n=$(wc -l <"$work/$list.list")
  # One process: the whole list in one call.
  kb=$(timed "$cli" --settings "$work/Flowmere.INI" summary --jobs 1 $(cat "$work/$list.list") | cut -d' ' -f2)
  echo "max RSS, $n files, --jobs 1: $kb KB"
done

left=$(find "$bin" "$work/zox" "$work/cache" "$work/config" -newer "$work/marker" -type f 2>/dev/null)
echo "files written by the summaries: $(printf '%s' "$left" | grep -c .)"
[ -z "$left" ] || printf '  %s\n' $left
