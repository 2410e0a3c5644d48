# Shared by the whole-process benchmark scripts (sourced, not a benchmark itself):
#   source "$(dirname "$0")/lib/bench.sh" "$@"
# gives the integration tests' set-up (bin, src, cli, a scratch folder `work` removed on exit,
# at_exit, fixed_clock: tests/integration/lib/common.sh) and:
#   ms_per_run RUNS COMMAND...   milliseconds per run ("12.34") of COMMAND run RUNS times, its
#                                output thrown away
#   zox_batch FOLDER LIST COUNT DISTINCT BASE SPREAD
#                                COUNT ZOX files in FOLDER (m1.ZOX …), copies of DISTINCT generated
#                                ones (seed i, BASE + i % SPREAD verticals); their paths, one a
#                                line, in LIST
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/integration/lib/common.sh" "$@"

ms_per_run() {
  local runs=$1 start end; shift
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$@" >/dev/null; done
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v n="$runs" 'BEGIN { printf "%.2f", ns / 1e6 / n }'
}

zox_batch() {
  local dir=$1 list=$2 count=$3 distinct=$4 base=$5 spread=$6 i
  mkdir -p "$dir" "$work/distinct"
  for i in $(seq 1 "$distinct"); do
    "$bin/zox_gen" --seed "$i" --verticals $((base + i % spread)) "$work/distinct/g$i.ZOX" >/dev/null || return 1
  done
  : >"$list"
  for i in $(seq 1 "$count"); do
    cp "$work/distinct/g$(((i - 1) % distinct + 1)).ZOX" "$dir/m$i.ZOX"
    echo "$dir/m$i.ZOX" >>"$list"
  done
  rm -rf "$work/distinct"
}
