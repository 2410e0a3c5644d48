#!/usr/bin/env bash
# Programs killed (SIGKILL) at random moments while they write: a conversion, an export of
# several files and the export options. Whatever the moment, every file is either absent, its old
# content or its complete new content; the stored options are always one choice of the dialog
# (never half of one); at most one temporary file is left over.
set -u
bin=$1
src=$2
cli="$bin/flowmere-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
export FLOWMERE_NOW="2026-01-02 03:04:05"
kills=${KILLS:-100}

# Runs "$@" and kills it after a random 0..(2*typical) ms; $typical is the run time in ms.
kill_at_random() {
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$(printf '0.%03d' $((RANDOM % (2 * typical + 1))))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
# The run time of "$@" in ms (at least 1).
time_ms() {
  local t0 t1
  t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N)
  typical=$(( (t1 - t0) / 1000000 )); [ "$typical" -ge 1 ] || typical=1
  [ "$typical" -le 150 ] || typical=150
}
temporaries() { find "$work" -name '.*.tmp*' | wc -l; }
one_of() { # file, allowed contents...
  local f=$1; shift
  [ -e "$f" ] || return 0
  for ref in "$@"; do cmp -s "$f" "$ref" && return 0; done
  return 1
}

# 1. convert: two Torvel files converted in turn to the same ZOX file.
"$bin/torvel_gen" -o "$work/a.tsv" --verticals 40 --seed 1
"$bin/torvel_gen" -o "$work/b.tsv" --verticals 60 --seed 2 --long
"$cli" convert "$work/a.tsv" -o "$work/ref_a.ZOX" >/dev/null
"$cli" convert "$work/b.tsv" -o "$work/ref_b.ZOX" >/dev/null
time_ms "$cli" convert "$work/a.tsv" -o "$work/x.ZOX"
rm -f "$work/x.ZOX"
for i in $(seq 1 "$kills"); do
  if [ $((i % 2)) -eq 0 ]; then in=a; else in=b; fi
  kill_at_random "$cli" convert "$work/$in.tsv" -o "$work/out.ZOX"
  one_of "$work/out.ZOX" "$work/ref_a.ZOX" "$work/ref_b.ZOX" || { echo "FAIL: convert left a torn file (kill $i)"; fail=1; break; }
done

# 2. export zoxtext (a text file and its rich-text copy) of two measurements to the same name.
cp "$src/examples/zox/RIVER1.ZOX" "$src/examples/zox/ICE.ZOX" "$work/"
for m in RIVER1 ICE; do
  "$cli" --settings "$work/s.ini" export zoxtext "$work/$m.ZOX" -o "$work/ref_$m.TXT" >/dev/null
done
time_ms "$cli" --settings "$work/s.ini" export zoxtext "$work/RIVER1.ZOX" -o "$work/x.TXT"
rm -f "$work/x.TXT" "$work/x.TXT.RTF"
for i in $(seq 1 "$kills"); do
  if [ $((i % 2)) -eq 0 ]; then m=RIVER1; else m=ICE; fi
  kill_at_random "$cli" --settings "$work/s.ini" export zoxtext "$work/$m.ZOX" -o "$work/out.TXT"
  one_of "$work/out.TXT" "$work/ref_RIVER1.TXT" "$work/ref_ICE.TXT" &&
    one_of "$work/out.TXT.RTF" "$work/ref_RIVER1.TXT.RTF" "$work/ref_ICE.TXT.RTF" ||
    { echo "FAIL: zoxtext left a torn file (kill $i)"; fail=1; break; }
done

# 3. The XML options: two choices stored in turn; each is decimal comma with BIBER 7 or decimal
# point with BIBER 5, so a settings file holding comma with BIBER 5 has half of a choice.
ini="$work/opts.ini"
printf '[Settings]\r\nLanguage=1\r\n' >"$ini"
time_ms "$cli" --settings "$ini" export xml "$work/RIVER1.ZOX" -o "$work/x.XML" --comma --biber 7
for i in $(seq 1 "$kills"); do
  if [ $((i % 2)) -eq 0 ]; then set -- --comma --biber 7; else set -- --point --biber 5; fi
  kill_at_random "$cli" --settings "$ini" export xml "$work/RIVER1.ZOX" -o "$work/out.XML" "$@"
  comma=$(tr -d '\r' <"$ini" | sed -n 's/^UseDecimalCommaForExport=//p')
  point=$(tr -d '\r' <"$ini" | sed -n 's/^UseDecimalPointForExport=//p')
  b5=$(tr -d '\r' <"$ini" | sed -n 's/^UseBiberversion5x=//p')
  b7=$(tr -d '\r' <"$ini" | sed -n 's/^UseBiberversion7x=//p')
  grep -q '^Language=1' "$ini" || { echo "FAIL: the settings file lost its other keys (kill $i)"; fail=1; break; }
  [ "$comma$point$b5$b7" = "" ] || [ "$comma$point$b5$b7" = "1001" ] || [ "$comma$point$b5$b7" = "0110" ] ||
    { echo "FAIL: stored options are half of a choice (kill $i): comma=$comma point=$point biber5=$b5 biber7=$b7"; fail=1; break; }
done

left=$(temporaries)
[ "$left" -le 1 ] || { echo "FAIL: $left temporary files left"; find "$work" -name '.*.tmp*'; fail=1; }
exit $fail
