# The set-up every integration script shares (sourced, not a test itself). A script starts with
#   source "$(dirname "$0")/lib/common.sh" "$@"
# and ends with `exit $fail`. It gets:
#   bin, src      the build's bin folder and the source folder (its arguments), as absolute paths
#   cli           "$bin/flowmere-cli"
#   work          a scratch folder of its own, removed on exit
#   fail          0, set to 1 by `bad`
#   bad TEXT      prints "FAIL: TEXT" and marks the run failed
#   check WHAT COMMAND...   runs COMMAND; `bad WHAT` when it fails
#   at_exit COMMAND         runs COMMAND (a line of shell) on exit, before the scratch folder goes:
#                           stopping background processes, unmounting, making files removable
#   fixed_clock   the programs' clock set to 2026-01-02 03:04:05 (FLOWMERE_NOW)
set -u
bin=$(cd "$1" && pwd)
src=${2:+$(cd "$2" && pwd)}
cli="$bin/flowmere-cli"
work=$(mktemp -d "${TMPDIR:-/tmp}/fm_$(basename "$0" .sh).XXXXXX")
fail=0
exit_steps=()
at_exit() { exit_steps+=("$1"); }
run_exit_steps() {
  local step
  for step in "${exit_steps[@]}"; do eval "$step"; done
  rm -rf "$work"
}
trap run_exit_steps EXIT
bad() { echo "FAIL: $*"; fail=1; }
check() {
  local what=$1; shift
  "$@" || bad "$what"
}
fixed_clock() { export FLOWMERE_NOW="2026-01-02 03:04:05"; }
