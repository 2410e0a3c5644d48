#!/usr/bin/env bash
# flowmere-cli zox put and set-serial against the stand-in meter: the uploaded bytes arrive
# intact, and "$IDS," carries the text exactly as given, also when empty.
source "$(dirname "$0")/lib/standin.sh" "$@"
mkdir "$work/up"
start_standin meter zox_standin --file M0001.ZOX:100 --upload-dir "$work/up" --serial-log "$work/serials"
cli() { timeout 120 "$bin/flowmere-cli" --settings "$work/Flowmere.INI" zox --port "$DEV" "$@"; }

# Every byte value, CR, LF and '>' included, over more than two 1000-byte pauses.
all=$(for i in $(seq 0 255); do printf '\\%03o' "$i"; done)
{ for _ in $(seq 1 10); do printf "$all"; done
  for _ in $(seq 1 20); do printf '\r\n>$VER$RDF,x'; done; } >"$work/SITE_A.ZOX"
[ "$(wc -c <"$work/SITE_A.ZOX")" -eq $((2560 + 20 * 13)) ] || bad "test file not made"
out=$(cli put "$work/SITE_A.ZOX" 2>"$work/cerr"); rc=$?
[ $rc -eq 0 ] || bad "put: exit $rc: $(cat "$work/cerr")"
# The meter knows the upload is over when the line has been quiet for a while.
for _ in $(seq 1 200); do [ -f "$work/up/SITE_A.ZOX" ] && break; sleep 0.1; done
cmp -s "$work/SITE_A.ZOX" "$work/up/SITE_A.ZOX" || bad "uploaded bytes differ"
cli put "$work/missing.ZOX" >/dev/null 2>&1; rc=$?
[ $rc -eq 1 ] || bad "put of a missing file: exit $rc"

# The meter ends a "$IDS," text at a pause in the line: leave one between the commands.
cli set-serial "ZX 0099" >/dev/null 2>"$work/cerr"; rc=$?
[ $rc -eq 0 ] || bad "set-serial: exit $rc"
grep -q "Serial Number written to ZOX." "$work/cerr" || bad "set-serial message"
sleep 0.5
cli set-serial "" >/dev/null 2>&1; rc=$?
[ $rc -eq 0 ] || bad "set-serial empty: exit $rc"
sleep 0.5
cli set-serial -- "-7" >/dev/null 2>&1
for _ in $(seq 1 100); do [ "$(wc -l <"$work/serials" 2>/dev/null || echo 0)" -ge 3 ] && break; sleep 0.1; done
expected=$(printf '[ZX 0099]\n[]\n[-7]')
[ "$(cat "$work/serials" 2>/dev/null)" = "$expected" ] || bad "serial numbers seen by the meter: '$(cat "$work/serials" 2>/dev/null)'"

exit $fail
