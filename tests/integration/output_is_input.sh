#!/usr/bin/env bash
# An export or conversion whose output is one of the files the measurement is made of (the same
# path, another spelling, a symbolic link or a hard link) is refused with exit status 1 and a
# message naming both files, and nothing in the measurement's folder changes.
source "$(dirname "$0")/lib/common.sh" "$@"
fixed_clock

# A fresh copy of the three kinds of measurement in $work/m (with a side settings file each).
fresh() {
  rm -rf "$work/m"
  mkdir -p "$work/m"
  cp "$src/examples/zox/RIVER1.ZOX" "$src/examples/torvel/brevik_short.tsv" "$work/m/"
  cp "$src/examples/tarvo/clean/MEAS.cfg" "$work/m/"
  cp -r "$src/examples/tarvo/clean/MEAS" "$work/m/MEAS"
  printf '[Settings]\r\nStationNr=12\r\n' >"$work/m/MEAS/MEAS.INI"
  printf '[Settings]\r\nStationNr=13\r\n' >"$work/m/RIVER1.INI"
  ln -s RIVER1.ZOX "$work/m/river-link.xml"
  ln "$work/m/MEAS/Verticals.dat" "$work/m/hard.TXT"
  ln -s brevik_short.tsv "$work/m/tsv-link.ZOX"
  "$cli" convert "$work/m/brevik_short.tsv" >/dev/null
}
state() { (cd "$work/m" && find . -printf '%p %l\n' | sort && find . -type f -exec md5sum {} + | sort); }

# description | command after `flowmere-cli --settings INI`
while IFS='|' read -r what args; do
  fresh
  before=$(state)
  # shellcheck disable=SC2086
  err=$(cd "$work/m" && "$cli" --settings "$work/Flowmere.INI" $args 2>&1 >/dev/null)
  rc=$?
  [ "$rc" -eq 1 ] || { echo "FAIL: $what: exit status $rc"; fail=1; }
  echo "$err" | grep -q "is the same file as" || { echo "FAIL: $what: message: $err"; fail=1; }
  [ "$before" = "$(state)" ] || { echo "FAIL: $what: the folder changed"; diff <(echo "$before") <(state); fail=1; }
done <<'CASES'
xml over the ZOX file|export xml RIVER1.ZOX -o RIVER1.ZOX
xml over the ZOX file, other spelling|export xml RIVER1.ZOX -o ./MEAS/../RIVER1.ZOX
xml through a symbolic link to the ZOX file|export xml RIVER1.ZOX -o river-link.xml
zoxtext over the side settings file|export zoxtext RIVER1.ZOX -o RIVER1.INI
text over the vertical data|export text MEAS.cfg -o MEAS/Verticals.dat
text over the raw vertical data|export text MEAS.cfg -o MEAS/RawVerticals.dat
text over a hard link to the vertical data|export text MEAS.cfg -o hard.TXT
depth over the configuration|export depth MEAS.cfg -o MEAS.cfg
jau over the side settings file|export jau MEAS.cfg -o MEAS/MEAS.INI
report page over the configuration|export report MEAS.cfg -o MEAS.cfg
bareme over the vertical data|export bareme MEAS.cfg --station-id S --measurement-nr 3 --water-level 1 -o MEAS/Verticals.dat
torvel write-back over its file|export torvel brevik_short.tsv -o brevik_short.tsv
torvel write-back over its ZOX file|export torvel brevik_short.tsv -o brevik_short.ZOX
convert over its input|convert brevik_short.tsv -o ./brevik_short.tsv
convert through a symbolic link to its input|convert brevik_short.tsv -o tsv-link.ZOX
CASES

# The same exports to other names still work.
fresh
"$cli" --settings "$work/Flowmere.INI" export xml "$work/m/RIVER1.ZOX" -o "$work/m/out.xml" >/dev/null ||
  { echo "FAIL: xml to a new file"; fail=1; }
"$cli" --settings "$work/Flowmere.INI" convert "$work/m/brevik_short.tsv" -o "$work/m/new.ZOX" >/dev/null ||
  { echo "FAIL: convert to a new file"; fail=1; }
exit $fail
