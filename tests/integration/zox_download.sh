#!/usr/bin/env bash
# flowmere-cli zox get against the stand-in meter: good and bad checksums under every naming
# rule, a download that stops half-way, the overwrite choice, a site name that tries to leave
# the folder, and the download folder from the settings.
source "$(dirname "$0")/lib/standin.sh" "$@"
# Starts a stand-in meter that also leaves its files in $work/NAME.files; device path in $DEV.
start_meter() {
  local name=$1; shift
  mkdir -p "$work/$name.files"
  start_standin "$name" zox_standin --export "$work/$name.files" "$@"
}
cli() { timeout 120 "$bin/flowmere-cli" --settings "$work/Flowmere.INI" zox "$@"; }
same() { cmp -s "$1" "$2" || bad "$3: $1 differs from $2"; }
only_files() { # dir, expected names...
  local dir=$1; shift
  local got; got=$(cd "$dir" && ls -A | sort | tr '\n' ' ')
  local want; want=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
  [ "$got" = "$want" ] || bad "files in $dir: '$got', expected '$want'"
}

# --- plain listing: good file under its own name, bad checksum as NAME_XXX
start_meter plain --file M0001.ZOX:3000 --file M0002.ZOX:1200 --bad-checksum M0002.ZOX
mkdir "$work/p"
cli --port "$DEV" get M0001.ZOX m0002.zox --dir "$work/p" >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 3 ] || bad "plain get: exit $rc, expected 3 (checksum failure)"
only_files "$work/p" M0001.ZOX M0002.ZOX_XXX
same "$work/p/M0001.ZOX" "$work/plain.files/M0001.ZOX" "good download"
same "$work/p/M0002.ZOX_XXX" "$work/plain.files/M0002.ZOX" "bad-checksum download (data as received)"
grep -q "Checksum check failed. File is marked with _XXX. File:M0002.ZOX, checksum: " "$work/err" \
  || bad "checksum warning: $(cat "$work/err")"
grep -q "^File:M0001.ZOX, checksum: \([0-9A-F]\{4\}\), Check: \1$" "$work/out" || bad "status line: $(cat "$work/out")"

# all good: exit 0
mkdir "$work/p2"
cli --port "$DEV" get M0001.ZOX --dir "$work/p2" >/dev/null 2>&1; rc=$?
[ $rc -eq 0 ] || bad "good get: exit $rc"
cli --port "$DEV" get NOPE.ZOX --dir "$work/p2" >/dev/null 2>"$work/err"; rc=$?
[ $rc -eq 1 ] || bad "unlisted name: exit $rc"

# (Files of a thousand bytes and more: the download time-out is 2 ms a byte, and a loaded machine
# must not make a stand-in that answers at once look late.)
# --- extended listing: site names, '~' -> .QQC, _XXX before the extension, a stop half-way,
#     and a site name that tries to escape the folder
start_meter ext --type ZOXU --temp-file \
  --file M0001.ZOX:2500:RIVER1 --file M0002.ZOX:1700:~ABC --file M0003.ZOX:1900:RIVER2 \
  --file M0004.ZOX:1500:HALF --file M0005.ZOX:1300:../../escape --file M0006.ZOX:1400 \
  --bad-checksum M0002.ZOX --bad-checksum M0003.ZOX --stop-half M0004.ZOX
mkdir -p "$work/e/sub/dl"
dl="$work/e/sub/dl"
cli --port "$DEV" get --all --dir "$dl" >"$work/out" 2>"$work/err"; rc=$?
# The meter fell silent half-way through M0004: the no-answer status wins over the checksums.
[ $rc -eq 4 ] || bad "extended get: exit $rc, expected 4"
only_files "$dl" RIVER1.ZOX ABC_XXX.QQC RIVER2_XXX.ZOX HALF_XXX.ZOX escape.ZOX M0006.ZOX
same "$dl/RIVER1.ZOX" "$work/ext.files/M0001.ZOX" "site-named download"
same "$dl/ABC_XXX.QQC" "$work/ext.files/M0002.ZOX" "quick-check download"
same "$dl/escape.ZOX" "$work/ext.files/M0005.ZOX" "escaping site name"
[ -e "$work/e/escape.ZOX" ] && bad "a site name wrote outside the folder"
[ -e "$work/escape.ZOX" ] && bad "a site name wrote outside the folder"
# The half-way download keeps only what came (marked _XXX); the next file went on.
[ "$(stat -c %s "$dl/HALF_XXX.ZOX")" -eq 750 ] || bad "half download: $(stat -c %s "$dl/HALF_XXX.ZOX") bytes, expected the 750 sent"
cmp -s -n 750 "$dl/HALF_XXX.ZOX" "$work/ext.files/M0004.ZOX" || bad "half download: first half"
grep -q "Download incomplete: 750 of 1500 bytes of M0004.ZOX arrived. File is marked with _XXX." "$work/err" ||
  bad "incomplete download not reported: $(cat "$work/err")"
same "$dl/M0006.ZOX" "$work/ext.files/M0006.ZOX" "download after the stopped one"
[ "$(grep -c "Checksum check failed" "$work/err")" -eq 2 ] || bad "two checksum warnings expected: $(cat "$work/err")"

# --- overwrite: kept by default and with --skip-existing, replaced with --overwrite
echo "mine" >"$dl/RIVER1.ZOX"
cli --port "$DEV" get M0001.ZOX --dir "$dl" >/dev/null 2>"$work/err"; rc=$?
[ $rc -eq 0 ] || bad "skip existing: exit $rc"
[ "$(cat "$dl/RIVER1.ZOX")" = "mine" ] || bad "existing file was overwritten without --overwrite"
grep -q "File already exists. Overwrite ?" "$work/err" || bad "overwrite question not shown"
cli --port "$DEV" get M0001.ZOX --dir "$dl" --skip-existing >/dev/null 2>&1
[ "$(cat "$dl/RIVER1.ZOX")" = "mine" ] || bad "--skip-existing overwrote"
cli --port "$DEV" get M0001.ZOX --dir "$dl" --overwrite >/dev/null 2>&1; rc=$?
[ $rc -eq 0 ] || bad "overwrite: exit $rc"
same "$dl/RIVER1.ZOX" "$work/ext.files/M0001.ZOX" "--overwrite"

# --- the download folder defaults to [ZOX] DataDirectory
mkdir "$work/data"
printf '[ZOX]\r\nDataDirectory=%s\r\n' "$work/data" >"$work/Flowmere.INI"
cli --port "$DEV" get M0006.ZOX >/dev/null 2>&1; rc=$?
[ $rc -eq 0 ] || bad "DataDirectory get: exit $rc"
only_files "$work/data" M0006.ZOX

# --- Ctrl-C stops the download in progress only (it is not stored); the paced meter goes on
#     sending the stopped file, and the next file still arrives intact
start_meter paced --pace 38400 --verbose --file BIG.ZOX:20000 --file SMALL.ZOX:1000
mkdir "$work/s"
# --foreground: timeout passes the one Ctrl-C to the program only; without it the signal also goes
# to the whole process group, and a second one (which quits) can arrive.
timeout --foreground 120 "$bin/flowmere-cli" --settings "$work/Flowmere.INI" zox --port "$DEV" get --all \
  --dir "$work/s" \
  >"$work/out" 2>"$work/err" &
cli_pid=$!
for _ in $(seq 1 600); do grep -q "read BIG.ZOX" "$work/paced.err" && break; sleep 0.05; done
sleep 1
kill -INT $cli_pid
wait $cli_pid; rc=$?
[ $rc -eq 1 ] || bad "stopped download: exit $rc: $(cat "$work/err")"
grep -q "stopping this download" "$work/err" || bad "stop not reported"
only_files "$work/s" SMALL.ZOX
same "$work/s/SMALL.ZOX" "$work/paced.files/SMALL.ZOX" "download after a stopped one"

exit $fail
