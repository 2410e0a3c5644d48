#!/usr/bin/env bash
# flowmere-cli zox against the stand-in meter on pseudo-terminals: identify (awake, asleep,
# switched off, short or noisy answers) and the plain and extended listings.
source "$(dirname "$0")/lib/standin.sh" "$@"

# Starts a stand-in meter; its device path lands in $DEV.
start_meter() { local name=$1; shift; start_standin "$name" zox_standin "$@"; }
cli() { timeout 120 "$bin/flowmere-cli" --settings "$work/Flowmere.INI" zox "$@"; }

# --- identify, meter awake
start_meter awake --file M0001.ZOX:100 --serial ZX0417
out=$(cli --port "$DEV" identify 2>"$work/err"); rc=$?
[ $rc -eq 0 ] || bad "identify: exit $rc"
grep -qx "Serial Number:        ZX0417" <<<"$out" || bad "identify: serial number: $out"
grep -qx "Firmware version CPU: 2.14" <<<"$out" || bad "identify: CPU firmware: $out"
grep -qx "Firmware version DSP: 1.07" <<<"$out" || bad "identify: DSP firmware: $out"
grep -qx "Memory Size:          8388608" <<<"$out" || bad "identify: memory size: $out"
grep -qx "Memory Available:     6291456" <<<"$out" || bad "identify: memory free: $out"

# --- wake-up from sleep: "$VER" times out, then the access sequence
start_meter asleep --asleep --type ZOXU --serial ZX0999
out=$(cli --port "$DEV" identify 2>"$work/err"); rc=$?
[ $rc -eq 0 ] || bad "wake-up: exit $rc: $(cat "$work/err")"
grep -qx "Serial Number:        ZX0999" <<<"$out" || bad "wake-up: serial number: $out"
grep -qx "Instrument type:      ZOXU" <<<"$out" || bad "wake-up: type: $out"

# --- a meter that never answers: the distinct exit status and the message
start_meter mute --mute
cli --port "$DEV" identify >/dev/null 2>"$work/err"; rc=$?
[ $rc -eq 4 ] || bad "no answer: exit $rc, expected 4"
grep -q "Could not connect to ZOX" "$work/err" || bad "no answer: message: $(cat "$work/err")"

# --- a port that does not exist
cli --port /dev/no-such-port identify >/dev/null 2>"$work/err"; rc=$?
[ $rc -eq 1 ] || bad "missing port: exit $rc"
grep -q "Serial port /dev/no-such-port not available. Cannot connect to ZOX" "$work/err" || bad "missing port message"

# --- short "$VER" answer: connected, identity left empty; noise lines do no harm
start_meter short --short-ver --garbage --file M0001.ZOX:100
out=$(cli --port "$DEV" identify 2>"$work/err"); rc=$?
[ $rc -eq 0 ] || bad "short VER: exit $rc"
grep -qx "Serial Number:        " <<<"$out" || bad "short VER: serial number should stay empty: $out"

# --- plain listing: header, entries by column, the work file not listed
start_meter plain --temp-file --file M0001.ZOX:2048 --file M0002.ZOX:17
out=$(cli --port "$DEV" list 2>"$work/err"); rc=$?
[ $rc -eq 0 ] || bad "plain list: exit $rc"
[ "$(sed -n 1p <<<"$out")" = "     FileName  | Size   |     Created    |   Last Access  " ] || bad "plain header: $out"
[ "$(sed -n 2p <<<"$out")" = "M0001.ZOX        2048 2024-03-15 14:25 2024-03-16 08:00" ] || bad "plain entry: $out"
[ "$(wc -l <<<"$out")" -eq 3 ] || bad "plain list: line count: $out"
grep -q "TEMPPT" <<<"$out" && bad "plain list shows ~TEMPPT.DAT"

# --- extended listing ("ZOXU"): site names in columns 40-59, full width kept
start_meter ext --type ZOXU --temp-file --file M0001.ZOX:2048:RIVER1 --file M0002.ZOX:17:ABCDEFGHIJKLMNOPQRST
out=$(cli --port "$DEV" list 2>"$work/err"); rc=$?
[ $rc -eq 0 ] || bad "extended list: exit $rc"
[ "$(sed -n 1p <<<"$out")" = "     FileName  | Size   |     Created    |   Site Name    " ] || bad "extended header: $out"
[ "$(sed -n 2p <<<"$out" | sed 's/ *$//')" = "M0001.ZOX        2048 2024-03-15 14:25 RIVER1" ] || bad "extended entry: $out"
[ "$(sed -n 3p <<<"$out")" = "M0002.ZOX          17 2024-03-15 14:25 ABCDEFGHIJKLMNOPQRST" ] || bad "full-width site name: $out"
grep -q "TEMPPT" <<<"$out" && bad "extended list shows ~TEMPPT.DAT"

exit $fail
