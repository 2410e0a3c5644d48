#!/usr/bin/env bash
# The batch commands read a Torvel file in memory: summary, show (text and --json) and the exports
# that store no settings leave the file's folder exactly as it was (no .ZOX, no temporary, no side
# file), also a folder that cannot be written; `convert` still writes its .ZOX.
# As root, run in a private mount namespace, where a read-only bind mount is ours alone.
if [ -z "${FM_IN_NAMESPACE:-}" ] && [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
  FM_IN_NAMESPACE=1 exec unshare -m --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/lib/common.sh" "$@"
at_exit 'umount "$work/ro" 2>/dev/null; chmod -R u+w "$work"'
fixed_clock
state() { (cd "$1" && find . -printf '%p %m\n' | sort && find . -type f -exec md5sum {} + | sort); }

# A measurement folder: both example layouts (one with two extensions) and a side settings file.
fill() {
  cp "$src/examples/torvel/brevik_short.tsv" "$1/short.tsv"
  cp "$src/examples/torvel/brevik_long.tsv" "$1/long.v2.TSV"
  printf '[Settings]\r\nStationNr=77\r\n' >"$1/short.INI"
}
mkdir -p "$work/rw" "$work/ro" "$work/out"
fill "$work/rw"
fill "$work/ro"
readonly=0
if [ -n "${FM_IN_NAMESPACE:-}" ] && mount --bind "$work/ro" "$work/ro" 2>/dev/null &&
   mount -o remount,ro,bind "$work/ro" 2>/dev/null; then
  readonly=1
elif [ "$(id -u)" -ne 0 ]; then
  chmod 555 "$work/ro"
  readonly=1
else
  echo "cannot stage an unwritable folder here (root without mount): that half is skipped"
fi
folders="$work/rw"
[ "$readonly" -eq 1 ] && folders="$folders $work/ro"

for dir in $folders; do
  for f in "$dir/short.tsv" "$dir/long.v2.TSV"; do
    before=$(state "$dir")
    # description | command after `flowmere-cli --settings INI`, with the file
    while IFS='|' read -r what args; do
      rm -f "$work/out/"*
      # shellcheck disable=SC2086
      err=$(cd "$dir" && "$cli" --settings "$work/Flowmere.INI" $args "$f" 2>&1 >"$work/stdout")
      rc=$?
      [ "$rc" -eq 0 ] || bad "$what $f: exit status $rc: $err"
      [ -s "$work/stdout" ] || bad "$what $f: printed nothing"
      [ "$before" = "$(state "$dir")" ] || { bad "$what $f: the folder changed"; diff <(echo "$before") <(state "$dir"); }
    done <<CASES
summary|summary
summary --csv|summary --csv
show|show
show --json|show --json
export report|export report -o $work/out/r.RTF
export verticals|export verticals --format csv -o $work/out/v.csv
export torvel|export torvel -o $work/out/back.tsv
CASES
    [ -s "$work/out/back.tsv" ] || bad "export torvel $f: no output"
  done
done

# The side settings file beside the Torvel file is read (the station number of the XML export,
# which, as its dialog does, stores the options it used there: not a file of the load).
"$cli" --settings "$work/Flowmere.INI" export xml "$work/rw/short.tsv" -o "$work/out/s.XML" >/dev/null
grep -q '77' "$work/out/s.XML" || bad "the side settings file's station number is not in the XML"

# The write-back's default name is beside the Torvel file, only the last extension replaced.
out=$("$cli" --settings "$work/Flowmere.INI" export torvel "$work/rw/long.v2.TSV")
[ "$out" = "$work/rw/long.v2_recalc.tsv" ] && [ -s "$out" ] || bad "export torvel default name: $out"
[ ! -e "$work/rw/long.v2.ZOX" ] || bad "export torvel wrote a .ZOX"

# convert writes the .ZOX beside the file, as before.
"$cli" --settings "$work/Flowmere.INI" convert "$work/rw/short.tsv" >/dev/null || bad "convert failed"
[ -s "$work/rw/short.ZOX" ] || bad "convert wrote no .ZOX"
exit $fail
