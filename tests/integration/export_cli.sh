#!/usr/bin/env bash
# flowmere-cli export xml|bareme|jau|report|pages and summary: default names, the BAREME refusals,
# the settings the export dialog keeps, batches with one line of outcome per file, --jobs.
set -u
bin=$1
src=$2
cli="$bin/flowmere-cli"
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export FLOWMERE_NOW="2026-01-02 03:04:05"
ini="$tmp/Flowmere.INI"
say() { echo "$*"; fail=1; }

# A Tarvo measurement opened as MEAS.01.cfg exports into its folder as MEAS/MEAS.XML.
mkdir -p "$tmp/t"
cp "$src/examples/tarvo/clean/MEAS.cfg" "$tmp/t/MEAS.01.cfg"
cp -r "$src/examples/tarvo/clean/MEAS" "$tmp/t/MEAS"
out=$("$cli" --settings "$ini" export xml "$tmp/t/MEAS.01.cfg") || say "export xml failed"
[ "$out" = "$tmp/t/MEAS/MEAS.XML" ] || say "xml default name: $out"
xmllint --noout "$tmp/t/MEAS/MEAS.XML" || say "MEAS.XML is not well-formed"
out=$("$cli" --settings "$ini" export jau "$tmp/t/MEAS.01.cfg") || say "export jau failed"
[ "$out" = "$tmp/t/MEAS/MEAS.JAU" ] || say "jau default name: $out"

# The XML options are stored like the dialog stores them, and the next export starts from them.
"$cli" --settings "$ini" export xml "$tmp/t/MEAS.01.cfg" -o "$tmp/c.XML" --comma --station 77 >/dev/null
grep -q "^UseDecimalCommaForExport=1" "$ini" || say "decimal comma not stored"
grep -q "^StationNr=77" "$tmp/t/MEAS/MEAS.INI" || say "station number not stored in the measurement settings"
"$cli" --settings "$ini" export xml "$tmp/t/MEAS.01.cfg" -o "$tmp/d.XML" >/dev/null
grep -q 'DISTANCE="0,40"' "$tmp/d.XML" || say "stored decimal comma not used"
# The measurement's own station number (the summary field) wins over the stored one.
grep -q '<NUMBER>ST-0042</NUMBER>' "$tmp/d.XML" || say "station number of the summary not used"
head -1 "$tmp/d.XML" | grep -q 'version="1.0"' || say "declaration changed by the decimal comma"

# BAREME refuses without its values, with the dialog's messages, and writes nothing.
err=$("$cli" --settings "$ini" export bareme "$tmp/t/MEAS.01.cfg" 2>&1 >/dev/null) && say "bareme ran without values"
echo "$err" | grep -q "Please fill in the Station ID." || say "station ID message: $err"
err=$("$cli" --settings "$ini" export bareme "$tmp/t/MEAS.01.cfg" --station-id S 2>&1 >/dev/null)
echo "$err" | grep -q "Please fill in the Measurement Number." || say "measurement number message: $err"
# Different gauge readings at start and end: no level to propose, so one must be given.
err=$("$cli" --settings "$ini" export bareme "$tmp/t/MEAS.01.cfg" --station-id S --measurement-nr 3 2>&1 >/dev/null)
echo "$err" | grep -q "Please enter a waterlevel." || say "water level message: $err"
[ ! -e "$tmp/t/MEAS/MEAS.TXT" ] || say "bareme wrote a file after refusing"
out=$("$cli" --settings "$ini" export bareme "$tmp/t/MEAS.01.cfg" --station-id S --measurement-nr 3 --water-level 1,5) ||
  say "bareme with values failed"
[ "$out" = "$tmp/t/MEAS/MEAS.TXT" ] || say "bareme default name: $out"
grep -q "^WaterLevel=1.5" "$tmp/t/MEAS/MEAS.INI" || say "water level not stored after OK"
# The stored values are the next run's defaults.
"$cli" --settings "$ini" export bareme "$tmp/t/MEAS.01.cfg" -o "$tmp/b2.TXT" >/dev/null || say "stored BAREME values not used"
head -1 "$tmp/b2.TXT" | grep -q "^lig1\*\*;S;.*;;3;15;" || say "bareme line 1: $(head -1 "$tmp/b2.TXT")"
# A given level is read as a number, not typed through the field's key filter: "1e3" is 1000,
# not 13, and a text that is no number is refused with the conversion message, nothing written.
"$cli" --settings "$ini" export bareme "$tmp/t/MEAS.01.cfg" -o "$tmp/b1.TXT" --water-level 1e3 >/dev/null ||
  say "bareme with an exponent failed"
grep -q "^WaterLevel=1000" "$tmp/t/MEAS/MEAS.INI" || say "1e3 not stored as 1000: $(grep WaterLevel "$tmp/t/MEAS/MEAS.INI")"
err=$("$cli" --settings "$ini" export bareme "$tmp/t/MEAS.01.cfg" -o "$tmp/bx.TXT" --water-level 12x 2>&1 >/dev/null) &&
  say "bareme accepted 12x"
echo "$err" | grep -q "'12x' is not a valid floating point value" || say "water level message: $err"
[ ! -e "$tmp/bx.TXT" ] || say "bareme wrote a file with a level that is no number"
grep -q "^WaterLevel=1000" "$tmp/t/MEAS/MEAS.INI" || say "a refused level changed the stored one"

# Page saves: the extension decides; .txt gives an empty file.
"$cli" --settings "$ini" export report "$tmp/t/MEAS.01.cfg" -o "$tmp/r.txt" >/dev/null || say "report .txt failed"
[ -e "$tmp/r.txt" ] && [ ! -s "$tmp/r.txt" ] || say "a .txt save is not an empty file"
"$cli" --settings "$ini" export report "$tmp/t/MEAS.01.cfg" -o "$tmp/r.rtf" >/dev/null
head -c 6 "$tmp/r.rtf" | grep -q '{\\rtf1' || say "report .rtf is not RTF"
out=$("$cli" --settings "$ini" export qc "$tmp/t/MEAS.01.cfg" --format tsv)
[ "$out" = "$tmp/t/MEAS_QC.TSV" ] || say "qc default name: $out"
[ "$(head -1 "$out" | tr -d '\r')" = "MEAS" ] || say "TSV save does not start with the header"

# Batches: one line per file, a failed file makes the exit status 1 but the others are written.
cp -r "$src/examples/tarvo/awkward/." "$tmp/t/"
mkdir -p "$tmp/out"
out=$("$cli" --settings "$ini" export jau "$tmp/t/MEAS.01.cfg" "$tmp/t/missing.cfg" "$tmp/t/AWKWARD.cfg" --out-dir "$tmp/out" --jobs 2)
rc=$?
[ $rc -eq 1 ] || say "batch with a failed file exits $rc"
[ "$(echo "$out" | wc -l)" -eq 3 ] || say "batch outcome lines: $out"
echo "$out" | sed -n 1p | grep -q "^ok .*MEAS.01.cfg -> $tmp/out/MEAS.JAU" || say "batch line 1: $out"
echo "$out" | sed -n 2p | grep -q "^FAILED .*missing.cfg: " || say "batch line 2: $out"
echo "$out" | sed -n 3p | grep -q "^ok .*AWKWARD.cfg -> $tmp/out/AWKWARD.JAU" || say "batch line 3: $out"
cmp -s "$tmp/out/MEAS.JAU" "$tmp/t/MEAS/MEAS.JAU" || say "batch output differs from the single run"
"$cli" --settings "$ini" export xml "$tmp/t/MEAS.01.cfg" "$tmp/t/AWKWARD.cfg" -o "$tmp/x.XML" 2>/dev/null && say "-o accepted for two files"

# summary: a header and one row per measurement; the same rows with --jobs 2; CSV.
one=$("$cli" --settings "$ini" summary "$tmp/t/MEAS.01.cfg" "$tmp/t/AWKWARD.cfg") || say "summary failed"
[ "$(echo "$one" | wc -l)" -eq 3 ] || say "summary rows: $one"
echo "$one" | head -1 | grep -q "^file	kind	site	start	end	discharge	discharge_std	width	area	mean_depth	mean_velocity	verticals	uncertainty$" ||
  say "summary header: $(echo "$one" | head -1)"
echo "$one" | sed -n 2p | grep -q "MEAS.01.cfg	tarvo	MEAS	2024-05-14 10:00:00	" || say "summary row: $one"
two=$("$cli" --settings "$ini" summary --jobs 2 "$tmp/t/MEAS.01.cfg" "$tmp/t/AWKWARD.cfg")
[ "$one" = "$two" ] || say "summary --jobs 2 differs"
# Many files on several workers (outcomes travel in bunches): the same rows in the same order, and
# a failed file among them still fails alone.
mkdir -p "$tmp/many"
for i in $(seq 1 150); do cp "$src/examples/zox/$(echo RIVER1 ICE IMPERIAL | cut -d' ' -f$((i % 3 + 1))).ZOX" "$tmp/many/m$i.ZOX"; done
: >"$tmp/many/m77.ZOX"
many=$(ls "$tmp"/many/*.ZOX | sort -V)
"$cli" --settings "$ini" summary --jobs 1 $many >"$tmp/many1" 2>"$tmp/many1.err"
for j in 2 3; do
  "$cli" --settings "$ini" summary --jobs $j $many >"$tmp/many$j" 2>"$tmp/many$j.err" && say "--jobs $j: an empty file did not fail"
  cmp -s "$tmp/many1" "$tmp/many$j" || say "summary --jobs $j differs over 150 files"
  cmp -s "$tmp/many1.err" "$tmp/many$j.err" || say "summary --jobs $j failures: $(cat "$tmp/many$j.err")"
done
[ "$(wc -l <"$tmp/many1")" -eq 150 ] || say "150 files: $(wc -l <"$tmp/many1") lines"
grep -q "m77.ZOX: failed" "$tmp/many1.err" || say "the empty file: $(cat "$tmp/many1.err")"
"$cli" --settings "$ini" summary --csv "$tmp/t/MEAS.01.cfg" | tail -1 | grep -q ",tarvo,MEAS," || say "summary --csv"
"$cli" --settings "$ini" summary "$tmp/t/MEAS.01.cfg" "$tmp/nothing.ZOX" >/dev/null 2>"$tmp/e" && say "summary ignores a failed file"
grep -q "nothing.ZOX: failed" "$tmp/e" || say "summary failure line: $(cat "$tmp/e")"
exit $fail
