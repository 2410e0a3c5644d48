#!/usr/bin/env bash
# zox_upgrade headless against a misbehaving stand-in board: a lost acknowledgement is retried,
# four time-outs abort, "Needs Bootloader." ends in the search time-out, a reboot answered only
# the second time, noise, broken check words and an over-long header; refused starts.
source "$(dirname "$0")/lib/standin.sh" "$@"

has() { grep -qxF -- "$2" "$work/$1.out" || bad "$1: missing log line '$2'"; }
count() { grep -cxF -- "$2" "$work/$1.out"; }
rc() { cat "$work/$1.rc" 2>/dev/null || echo none; }

run_upgrade_case dropped 2500 --drop-ack 1
run_upgrade_case silent 2500 --silent-after 1
run_upgrade_case needs 2500 --status needs
run_upgrade_case reboot2 1500 --reboot-on 2
run_upgrade_case noisy 2500 --garbage --bad-check 0 --oversize --reject 2
wait "${waits[@]}" 2>/dev/null

# A lost acknowledgement: the block goes again and the upgrade succeeds.
[ "$(rc dropped)" = 0 ] || bad "dropped: exit $(rc dropped)"
has dropped "Timeout while waiting for bootloader"
has dropped "No Response, retry block!"
cmp -s "$work/dropped.flash" "$work/dropped.ZOX_V1.bin" || bad "dropped: image differs"

# Four time-outs end the upload; no reboot.
[ "$(rc silent)" = 1 ] || bad "silent: exit $(rc silent)"
[ "$(count silent "Timeout while waiting for bootloader")" -eq 4 ] || bad "silent: four time-outs expected"
[ "$(count silent "No Response, retry block!")" -eq 3 ] || bad "silent: three retries expected"
has silent "Retries failed, abort download!"
grep -q "Sent Reboot" "$work/silent.out" && bad "silent: reboot sent after an aborted upload"
grep -q "Succesful" "$work/silent.out" && bad "silent: success claimed"

# No running bootloader: the search times out.
[ "$(rc needs)" = 1 ] || bad "needs: exit $(rc needs)"
has needs "Needs Bootloader."
has needs "Status: MTU=1024, ID: 'RCM3365-ZOX' - Needs Bootloader."
has needs "Timeout while waiting for device."
grep -q "^block" "$work/needs.log" && bad "needs: a block was sent"

# The reboot is answered only to the second command.
[ "$(rc reboot2)" = 0 ] || bad "reboot2: exit $(rc reboot2)"
[ "$(grep -c "^Sent Reboot command to target" "$work/reboot2.out")" -eq 2 ] || bad "reboot2: two reboot commands expected"
has reboot2 "Board is rebooting."
has reboot2 "Ready."
cmp -s "$work/reboot2.flash" "$work/reboot2.ZOX_V1.bin" || bad "reboot2: image differs"

# Noise before answers, a broken check word, a 1493-byte header and a rejected block.
[ "$(rc noisy)" = 0 ] || bad "noisy: exit $(rc noisy): $(cat "$work/noisy.out")"
has noisy "Packet Receive ERROR"
has noisy "Error writing to FLASH."
cmp -s "$work/noisy.flash" "$work/noisy.ZOX_V1.bin" || bad "noisy: image differs"

# Refused starts: nothing is sent.
printf 'x' >"$work/ZOXV1.bin"
"$bin/zox_upgrade" --settings "$work/r.ini" --port "$(head -1 "$work/dropped.board.dev")" "$work/ZOXV1.bin" >"$work/r.out" 2>&1; r=$?
[ $r -eq 2 ] || bad "invalid name: exit $r"
grep -qF "This is not a valid upgrade file ! (filename should contain '_V')" "$work/r.out" || bad "invalid name message"
"$bin/zox_upgrade" --settings "$work/r.ini" --port "$(head -1 "$work/dropped.board.dev")" "$work/none_V1.bin" >"$work/r.out" 2>&1; r=$?
[ $r -eq 2 ] || bad "missing file: exit $r"
grep -qF "Please select a file first." "$work/r.out" || bad "missing file message"
"$bin/zox_upgrade" --settings "$work/r.ini" --port /dev/no-such-port "$work/dropped.ZOX_V1.bin" >"$work/r.out" 2>&1; r=$?
[ $r -eq 2 ] || bad "missing port: exit $r"
grep -qF "Error setting up the serial port." "$work/r.out" || bad "missing port message"

exit $fail
