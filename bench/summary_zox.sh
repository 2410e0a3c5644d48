#!/usr/bin/env bash
# `flowmere-cli summary` over 2 000 generated ZOX files of about 16 KB each against `cat` reading
# the same files: wall time (median of BENCH_RUNS runs) and the ratio to cat, with --jobs 1 and
# --jobs 2; the largest resident set of one process with 500 and with 2 000 files (memory must not
# grow with the number of files); and whether a summary left any file behind (program folder,
# cache folder, the files' folder).
# Sizes: BENCH_ZOX_FILES (2000), BENCH_DISTINCT (50), BENCH_RUNS (3).
# Targets: within 3x cat with --jobs 1, within 2x with --jobs 2.
# Measured on an idle machine (2 cores, BENCH_RUNS=5), 2026-12-15:
#   cat 0.06 s; --jobs 1 0.13 s wall = 2.2x (processor 0.12 s = 2.0x); --jobs 2 0.07 s wall = 1.2x
#   (processor 0.12 s); max RSS 5.8 MB for 500 files, 6.1 MB for 2 000 (flat); no file left behind.
#   Before (same machine, idle): --jobs 1 3.4x, --jobs 2 2.8x, RSS 17 MB. What changed: the CLI
#   links no Qt (the PDF report is a module loaded on demand), the ZOX computation formats its
#   trace only when written, a summary load fills only the fields a row prints, workers take
#   items in shares and answer in bunches, one read per file.
# Usage: summary_zox.sh BIN_DIR SOURCE_DIR
source "$(dirname "$0")/lib/bench.sh" "$@"
count=${BENCH_ZOX_FILES:-2000}
distinct=${BENCH_DISTINCT:-50}
runs=${BENCH_RUNS:-3}
if [ ! -x "$bin/zox_gen" ] || [ ! -x /usr/bin/time ]; then
  echo "zox_gen or /usr/bin/time missing: skipped"
  exit 0
fi
fixed_clock
export XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
printf '[Settings]\r\n' >"$work/Flowmere.INI"

# 12..22 verticals: 11 to 21 KB, about 16 KB on average.
zox_batch "$work/zox" "$work/all.list" "$count" "$distinct" 12 11 || exit 1
head -n $((count / 4)) "$work/all.list" >"$work/quarter.list"
bytes=$(xargs -a "$work/all.list" cat | wc -c)
echo "files: $count, $((bytes / count)) bytes each on average"

# Seconds (wall), kilobytes (largest resident set) and processor seconds (user + system, children
# included) of one run: "SECONDS KB CPU". On a shared machine the processor seconds are the steadier
# figure: the wall time includes waiting for a processor.
timed() {
  /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$@" >"$work/out" 2>"$work/err"
  awk '{ printf "%s %s %.2f\n", $1, $2, $3 + $4 }' "$work/time"
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

touch "$work/marker"
sleep 1
xargs -a "$work/all.list" cat >/dev/null # warm page cache
cat_runs=() ; j1_runs=() ; j2_runs=() ; cat_cpu=() ; j1_cpu=() ; j2_cpu=()
for r in $(seq 1 "$runs"); do
  t=$(timed xargs -a "$work/all.list" cat)
  cat_runs+=("$(echo "$t" | cut -d' ' -f1)")
  cat_cpu+=("$(echo "$t" | cut -d' ' -f3)")
  for jobs in 1 2; do
    t=$(timed xargs -a "$work/all.list" "$cli" --settings "$work/Flowmere.INI" summary --jobs "$jobs")
    if [ "$jobs" = 1 ]; then
      j1_runs+=("$(echo "$t" | cut -d' ' -f1)") ; j1_cpu+=("$(echo "$t" | cut -d' ' -f3)")
    else
      j2_runs+=("$(echo "$t" | cut -d' ' -f1)") ; j2_cpu+=("$(echo "$t" | cut -d' ' -f3)")
    fi
    failed=$(grep -c ': failed:' "$work/err")
    rows=$(grep -vc '^file' "$work/out")
    [ "$failed" -eq 0 ] && [ "$rows" -eq "$count" ] || echo "  (--jobs $jobs: $rows rows, $failed failed)"
  done
done
c=$(printf '%s\n' "${cat_runs[@]}" | median)
t1=$(printf '%s\n' "${j1_runs[@]}" | median)
t2=$(printf '%s\n' "${j2_runs[@]}" | median)
cc=$(printf '%s\n' "${cat_cpu[@]}" | median)
c1=$(printf '%s\n' "${j1_cpu[@]}" | median)
c2=$(printf '%s\n' "${j2_cpu[@]}" | median)
awk -v c="$c" -v t1="$t1" -v t2="$t2" -v cc="$cc" -v c1="$c1" -v c2="$c2" 'BEGIN {
  if (c < 0.01) c = 0.01
  if (cc < 0.01) cc = 0.01
  printf "                     wall              processor\n"
  printf "cat                 %7.2f s          %7.2f s\n", c, cc
  printf "summary --jobs 1    %7.2f s %5.1fx   %7.2f s %5.1fx   (target: wall within 3x cat)\n", t1, t1 / c, c1, c1 / cc
  printf "summary --jobs 2    %7.2f s %5.1fx   %7.2f s %5.1fx   (target: wall within 2x cat)\n", t2, t2 / c, c2, c2 / cc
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
