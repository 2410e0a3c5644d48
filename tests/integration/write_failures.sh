#!/usr/bin/env bash
# Files that cannot be written or read are reported with the real reason: a read-only folder, a
# full one (a small tmpfs, where this test may mount one in its own mount namespace), a ZOX file
# over the 64 MB limit, a folder where a file is expected. A multi-file export into a full folder
# leaves none of its files behind.
# As root, run in a private mount namespace so that the small file systems are ours alone.
if [ -z "${FM_IN_NAMESPACE:-}" ] && [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
  FM_IN_NAMESPACE=1 exec unshare -m --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/lib/common.sh" "$@"
at_exit 'umount "$work/ro" "$work/full" 2>/dev/null'
fixed_clock
mounted=0
mkdir -p "$work/ro" "$work/full"
if [ -n "${FM_IN_NAMESPACE:-}" ] && mount -t tmpfs -o size=64k tmpfs "$work/full" 2>/dev/null &&
   mount -t tmpfs -o ro,size=64k tmpfs "$work/ro" 2>/dev/null; then
  mounted=1
elif [ "$(id -u)" -ne 0 ]; then
  chmod 555 "$work/ro"
else
  echo "cannot stage an unwritable folder here (root without mount): those cases are skipped"
fi
readonly_reason="Read-only file system\|Permission denied"

# A Torvel import whose ZOX file cannot be written: the system's reason, not "File not found".
cp "$src/examples/torvel/brevik_short.tsv" "$work/m.tsv"
if [ "$mounted" -eq 1 ] || [ "$(id -u)" -ne 0 ]; then
  err=$("$cli" --settings "$work/s.ini" convert "$work/m.tsv" -o "$work/ro/m.ZOX" 2>&1); rc=$?
  [ $rc -eq 1 ] || bad "convert into a read-only folder: exit $rc"
  echo "$err" | grep -q "$readonly_reason" || bad "read-only folder: $err"
  echo "$err" | grep -q "File not found" && bad "read-only folder reported as a missing file: $err"
fi

if [ "$mounted" -eq 1 ]; then
  # Fill the small file system but for a few kilobytes.
  head -c 50000 /dev/zero >"$work/full/filler" 2>/dev/null
  cp "$src/examples/tarvo/clean/MEAS.cfg" "$work/"
  cp -r "$src/examples/tarvo/clean/MEAS" "$work/MEAS"
  err=$("$cli" --settings "$work/s.ini" export text "$work/MEAS.cfg" -o "$work/full/MEAS.TXT" --separate-files 2>&1); rc=$?
  [ $rc -eq 1 ] || bad "text export into a full folder: exit $rc"
  echo "$err" | grep -q "No space left on device" || bad "full folder: $err"
  [ "$(ls -A "$work/full")" = "filler" ] || bad "text export left files in the full folder: $(ls -A "$work/full")"
  cp "$src/examples/zox/RIVER1.ZOX" "$work/"
  head -c 12000 /dev/zero >>"$work/full/filler" 2>/dev/null
  err=$("$cli" --settings "$work/s.ini" export zoxtext "$work/RIVER1.ZOX" -o "$work/full/R.TXT" 2>&1); rc=$?
  [ $rc -eq 1 ] || bad "zoxtext into a full folder: exit $rc"
  echo "$err" | grep -q "No space left on device" || bad "zoxtext full folder: $err"
  [ "$(ls -A "$work/full")" = "filler" ] || bad "zoxtext left files in the full folder: $(ls -A "$work/full")"
fi

# An XML export of a measurement in a read-only folder: the document is written where asked, and
# the options that could not be stored beside the measurement are reported with the reason.
mkdir -p "$work/rom"
cp "$src/examples/zox/RIVER1.ZOX" "$work/rom/"
staged=0
if [ -n "${FM_IN_NAMESPACE:-}" ] && mount -t tmpfs -o size=256k tmpfs "$work/rom" 2>/dev/null; then
  at_exit 'umount "$work/rom" 2>/dev/null'
  cp "$src/examples/zox/RIVER1.ZOX" "$work/rom/" && mount -o remount,ro "$work/rom" && staged=1
elif [ "$(id -u)" -ne 0 ]; then
  chmod 555 "$work/rom" && staged=1
fi
if [ "$staged" -eq 1 ]; then
  err=$("$cli" --settings "$work/s.ini" export xml "$work/rom/RIVER1.ZOX" -o "$work/rom.xml" 2>&1 >/dev/null); rc=$?
  [ $rc -eq 0 ] || bad "xml export of a read-only measurement: exit $rc ($err)"
  [ -s "$work/rom.xml" ] || bad "xml export of a read-only measurement wrote no document"
  echo "$err" | grep -q "The export options were not stored: .*\($readonly_reason\)" || bad "unstored xml options not reported: $err"
fi

# A ZOX file over the 64 MB limit, and a folder named like a measurement.
truncate -s 65M "$work/huge.ZOX"
err=$("$cli" --settings "$work/s.ini" show "$work/huge.ZOX" 2>&1); rc=$?
[ $rc -eq 1 ] || bad "huge ZOX: exit $rc"
echo "$err" | grep -q "larger than 64 MB" || bad "huge ZOX: $err"
mkdir "$work/dir.ZOX"
err=$("$cli" --settings "$work/s.ini" show "$work/dir.ZOX" 2>&1)
echo "$err" | grep -q "not a regular file" || bad "folder as ZOX: $err"
err=$("$cli" --settings "$work/s.ini" show "$work/none.ZOX" 2>&1)
echo "$err" | grep -q "File not found" || bad "missing ZOX keeps its message: $err"
truncate -s 300M "$work/huge.tsv"
err=$("$cli" --settings "$work/s.ini" convert "$work/huge.tsv" 2>&1)
echo "$err" | grep -q "larger than 256 MB" || bad "huge Torvel file: $err"
exit $fail
