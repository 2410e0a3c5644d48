#!/usr/bin/env bash
# The stand-in meter killed in the middle of a download and of an upload, and noise between the
# lines of its listing: a lost line ends the transfer with the no-answer status 4, what never
# arrived is never stored (a partial download only under its _XXX mark), an upload is reported
# as sent only when it was, and noise lists no files.
source "$(dirname "$0")/lib/standin.sh" "$@"
cli() { timeout 120 "$bin/flowmere-cli" --settings "$work/Flowmere.INI" zox "$@"; }

# --- download: the meter dies a few hundred bytes into the first of two files
mkdir -p "$work/m.files" "$work/d"
start_standin m zox_standin --export "$work/m.files" --verbose --pace 9600 \
  --file M0001.ZOX:20000 --file M0002.ZOX:800
meter=${pids[-1]}
cli --port "$DEV" get --all --dir "$work/d" >"$work/out" 2>"$work/err" &
cli_pid=$!
for _ in $(seq 1 600); do grep -q "read M0001.ZOX" "$work/m.err" && break; sleep 0.05; done
sleep 1
kill -9 "$meter"
start=$(date +%s)
wait $cli_pid; rc=$?
[ $rc -eq 4 ] || bad "meter killed during a download: exit $rc, expected 4: $(cat "$work/err")"
[ $(( $(date +%s) - start )) -le 15 ] || bad "the lost line was noticed only after $(( $(date +%s) - start )) s"
[ ! -e "$work/d/M0002.ZOX" ] && [ ! -e "$work/d/M0002.ZOX_XXX" ] || bad "a file was stored after the line was lost"
[ ! -e "$work/d/M0001.ZOX" ] || bad "the partial download was stored without its failure mark"
if [ -e "$work/d/M0001.ZOX_XXX" ]; then
  size=$(stat -c %s "$work/d/M0001.ZOX_XXX")
  [ "$size" -lt 20000 ] || bad "partial download padded to its full size"
  cmp -s -n "$size" "$work/d/M0001.ZOX_XXX" "$work/m.files/M0001.ZOX" || bad "partial download is not what the meter sent"
fi
grep -q "Could not connect to ZOX" "$work/err" || bad "lost line not reported: $(cat "$work/err")"

# --- upload: the meter dies while a 20 kB file is on its way
mkdir -p "$work/up"
head -c 20000 /dev/urandom >"$work/BIG.ZOX"
start_standin u zox_standin --upload-dir "$work/up" --verbose --pace 9600
meter=${pids[-1]}
cli --port "$DEV" put "$work/BIG.ZOX" >"$work/out" 2>"$work/err" &
cli_pid=$!
for _ in $(seq 1 600); do grep -q "WRF\|upload" "$work/u.err" && break; sleep 0.05; done
sleep 1
kill -9 "$meter"
wait $cli_pid; rc=$?
[ $rc -eq 4 ] || bad "meter killed during an upload: exit $rc, expected 4: $(cat "$work/err")"
grep -q "Sent" "$work/out" && bad "upload reported as sent: $(cat "$work/out")"
[ -z "$(ls -A "$work/up")" ] || bad "the meter stored an upload it never finished"

# --- a whole upload is still sent
mkdir -p "$work/up2"
head -c 3000 /dev/urandom >"$work/SMALL.ZOX"
start_standin u2 zox_standin --upload-dir "$work/up2"
cli --port "$DEV" put "$work/SMALL.ZOX" >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 0 ] || bad "upload: exit $rc: $(cat "$work/err")"
grep -q "Sent SMALL.ZOX to the ZOX." "$work/out" || bad "upload not reported"
cmp -s "$work/up2/SMALL.ZOX" "$work/SMALL.ZOX" || bad "uploaded file differs"

# --- noise between the listing lines: the real files only, every one arrives, exit 0
mkdir -p "$work/g.files" "$work/g"
start_standin g zox_standin --export "$work/g.files" --garbage --file M0001.ZOX:1200 --file M0002.ZOX:1500
cli --port "$DEV" list >"$work/list" 2>"$work/err" || bad "list with noise failed"
[ "$(tail -n +2 "$work/list" | wc -l)" -eq 2 ] || bad "noise listed as files: $(cat "$work/list")"
cli --port "$DEV" get --all --dir "$work/g" >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 0 ] || bad "get --all with noise: exit $rc: $(cat "$work/err")"
cmp -s "$work/g/M0001.ZOX" "$work/g.files/M0001.ZOX" && cmp -s "$work/g/M0002.ZOX" "$work/g.files/M0002.ZOX" ||
  bad "files with noise on the line"
[ "$(ls -A "$work/g" | wc -l)" -eq 2 ] || bad "extra files: $(ls -A "$work/g")"
exit $fail
