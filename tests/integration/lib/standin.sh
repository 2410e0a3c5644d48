# Shared by the tests that talk to the stand-in meter or board over pseudo-terminals (sourced, not
# a test itself): the common set-up (common.sh), every background process stopped on exit,
# starting a stand-in, and one upgrade run against its own board.
# Usage:  source "$(dirname "$0")/lib/standin.sh" "$@"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"
pids=()  # every background process, stopped on exit
waits=() # the upgrade runs, for `wait "${waits[@]}"`
stop_background() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
}
at_exit stop_background

# Starts a stand-in in the background: name, program, options... Its device path lands in $DEV
# (and in $work/NAME.dev), what it reports in $work/NAME.err.
start_standin() {
  local name=$1 program=$2; shift 2
  "$bin/$program" --timeout 300 "$@" >"$work/$name.dev" 2>"$work/$name.err" &
  pids+=($!)
  for _ in $(seq 1 200); do [ -s "$work/$name.dev" ] && break; sleep 0.05; done
  DEV=$(head -1 "$work/$name.dev")
  [ -n "$DEV" ] || { bad "stand-in $name did not start"; cat "$work/$name.err"; }
}

# One upgrade against its own board, in the background: name, image size, board options...
# The image is $work/NAME.ZOX_V1.bin, the board's flash $work/NAME.flash and its block log
# $work/NAME.log; the upgrader's output goes to $work/NAME.out and .err, its exit status to .rc.
run_upgrade_case() {
  local name=$1 size=$2; shift 2
  head -c "$size" /dev/urandom >"$work/$name.ZOX_V1.bin"
  start_standin "$name.board" board_standin --out "$work/$name.flash" --log "$work/$name.log" "$@"
  ( timeout 200 "$bin/zox_upgrade" --settings "$work/$name.ini" --port "$DEV" \
      "$work/$name.ZOX_V1.bin" >"$work/$name.out" 2>"$work/$name.err"; echo $? >"$work/$name.rc" ) &
  pids+=($!)
  waits+=($!)
}
