#!/usr/bin/env bash
# zox_upgrade headless against the stand-in board: block sizes follow the MTU, no block crosses
# the 1 MiB offset, and the image the board assembled equals the file byte for byte.
source "$(dirname "$0")/lib/standin.sh" "$@"

blocks() { grep '^block' "$work/$1.log" | sed 's/^block [0-9]* at \([0-9]*\), \([0-9]*\) bytes$/\1:\2/' | tr '\n' ' '; }

run_upgrade_case m1024 2500 --mtu 1024
run_upgrade_case m513 1100 --mtu 513
run_upgrade_case m2000 2100 --mtu 2000
run_upgrade_case bank $((0x100000 + 3000)) --mtu 1000
wait "${waits[@]}" 2>/dev/null

for name in m1024 m513 m2000 bank; do
  rc=$(cat "$work/$name.rc" 2>/dev/null || echo none)
  [ "$rc" = 0 ] || bad "$name: exit $rc: $(cat "$work/$name.out" "$work/$name.err")"
  grep -qx "Information: Succesful Upgrade !" "$work/$name.out" || bad "$name: no success line"
  grep -qx "Download Complete." "$work/$name.out" || bad "$name: no Download Complete."
  grep -qx "Ready." "$work/$name.out" || bad "$name: no Ready."
  cmp -s "$work/$name.flash" "$work/$name.ZOX_V1.bin" || bad "$name: the board's image differs from the file"
done
[ "$(blocks m1024)" = "0:1024 1024:1024 2048:452 " ] || bad "MTU 1024 blocks: $(blocks m1024)"
[ "$(blocks m513)" = "0:512 512:512 1024:76 " ] || bad "MTU 513 blocks: $(blocks m513)"
[ "$(blocks m2000)" = "0:1024 1024:1024 2048:52 " ] || bad "MTU 2000 blocks: $(blocks m2000)"
grep -qx "block [0-9]* at 1048000, 576 bytes" "$work/bank.log" || bad "no block ends at 0x100000"
grep -qx "block [0-9]* at 1048576, 1000 bytes" "$work/bank.log" || bad "no block starts at 0x100000"
grep -qx "Status: MTU=1024, ID: 'RCM3365-ZOX' - Running Bootloader..." "$work/m1024.out" || bad "status line"
grep -qx "Packet 0000 Received : OK" "$work/m1024.out" || bad "first packet number"

exit $fail
