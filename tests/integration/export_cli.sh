#!/usr/bin/env bash
# flowmere-cli export xml|bareme|jau|report|pages and summary: default names, the BAREME refusals,
# the settings the export dialog keeps, batches with one line of outcome per file, --jobs.
source "$(dirname "$0")/lib/common.sh" "$@"
fixed_clock
ini="$work/Flowmere.INI"

# A Tarvo measurement opened as MEAS.01.cfg exports into its folder as MEAS/MEAS.XML.
mkdir -p "$work/t"
cp "$src/examples/tarvo/clean/MEAS.cfg" "$work/t/MEAS.01.cfg"
cp -r "$src/examples/tarvo/clean/MEAS" "$work/t/MEAS"
out=$("$cli" --settings "$ini" export xml "$work/t/MEAS.01.cfg") || bad "export xml failed"
[ "$out" = "$work/t/MEAS/MEAS.XML" ] || bad "xml default name: $out"
xmllint --noout "$work/t/MEAS/MEAS.XML" || bad "MEAS.XML is not well-formed"
out=$("$cli" --settings "$ini" export jau "$work/t/MEAS.01.cfg") || bad "export jau failed"
[ "$out" = "$work/t/MEAS/MEAS.JAU" ] || bad "jau default name: $out"

# The XML options are stored like the dialog stores them, and the next export starts from them.
"$cli" --settings "$ini" export xml "$work/t/MEAS.01.cfg" -o "$work/c.XML" --comma --station 77 >/dev/null
grep -q "^UseDecimalCommaForExport=1" "$ini" || bad "decimal comma not stored"
grep -q "^StationNr=77" "$work/t/MEAS/MEAS.INI" || bad "station number not stored in the measurement settings"
"$cli" --settings "$ini" export xml "$work/t/MEAS.01.cfg" -o "$work/d.XML" >/dev/null
grep -q 'DISTANCE="0,40"' "$work/d.XML" || bad "stored decimal comma not used"
# The measurement's own station number (the summary field) wins over the stored one.
grep -q '<NUMBER>ST-0042</NUMBER>' "$work/d.XML" || bad "station number of the summary not used"
head -1 "$work/d.XML" | grep -q 'version="1.0"' || bad "declaration changed by the decimal comma"

# BAREME refuses without its values, with the dialog's messages, and writes nothing.
err=$("$cli" --settings "$ini" export bareme "$work/t/MEAS.01.cfg" 2>&1 >/dev/null) && bad "bareme ran without values"
echo "$err" | grep -q "Please fill in the Station ID." || bad "station ID message: $err"
err=$("$cli" --settings "$ini" export bareme "$work/t/MEAS.01.cfg" --station-id S 2>&1 >/dev/null)
echo "$err" | grep -q "Please fill in the Measurement Number." || bad "measurement number message: $err"
# Different gauge readings at start and end: no level to propose, so one must be given.
err=$("$cli" --settings "$ini" export bareme "$work/t/MEAS.01.cfg" --station-id S --measurement-nr 3 2>&1 >/dev/null)
echo "$err" | grep -q "Please enter a waterlevel." || bad "water level message: $err"
[ ! -e "$work/t/MEAS/MEAS.TXT" ] || bad "bareme wrote a file after refusing"
out=$("$cli" --settings "$ini" export bareme "$work/t/MEAS.01.cfg" --station-id S --measurement-nr 3 --water-level 1,5) ||
  bad "bareme with values failed"
[ "$out" = "$work/t/MEAS/MEAS.TXT" ] || bad "bareme default name: $out"
grep -q "^WaterLevel=1.5" "$work/t/MEAS/MEAS.INI" || bad "water level not stored after OK"
# The stored values are the next run's defaults.
"$cli" --settings "$ini" export bareme "$work/t/MEAS.01.cfg" -o "$work/b2.TXT" >/dev/null || bad "stored BAREME values not used"
head -1 "$work/b2.TXT" | grep -q "^lig1\*\*;S;.*;;3;15;" || bad "bareme line 1: $(head -1 "$work/b2.TXT")"
# A given level is read as a number, not typed through the field's key filter: "1e3" is 1000,
# not 13, and a text that is no number is refused with the conversion message, nothing written.
"$cli" --settings "$ini" export bareme "$work/t/MEAS.01.cfg" -o "$work/b1.TXT" --water-level 1e3 >/dev/null ||
  bad "bareme with an exponent failed"
grep -q "^WaterLevel=1000" "$work/t/MEAS/MEAS.INI" || bad "1e3 not stored as 1000: $(grep WaterLevel "$work/t/MEAS/MEAS.INI")"
err=$("$cli" --settings "$ini" export bareme "$work/t/MEAS.01.cfg" -o "$work/bx.TXT" --water-level 12x 2>&1 >/dev/null) &&
  bad "bareme accepted 12x"
echo "$err" | grep -q "'12x' is not a valid floating point value" || bad "water level message: $err"
[ ! -e "$work/bx.TXT" ] || bad "bareme wrote a file with a level that is no number"
grep -q "^WaterLevel=1000" "$work/t/MEAS/MEAS.INI" || bad "a refused level changed the stored one"

# Page saves: the extension decides; .txt gives an empty file.
"$cli" --settings "$ini" export report "$work/t/MEAS.01.cfg" -o "$work/r.txt" >/dev/null || bad "report .txt failed"
[ -e "$work/r.txt" ] && [ ! -s "$work/r.txt" ] || bad "a .txt save is not an empty file"
"$cli" --settings "$ini" export report "$work/t/MEAS.01.cfg" -o "$work/r.rtf" >/dev/null
head -c 6 "$work/r.rtf" | grep -q '{\\rtf1' || bad "report .rtf is not RTF"
out=$("$cli" --settings "$ini" export qc "$work/t/MEAS.01.cfg" --format tsv)
[ "$out" = "$work/t/MEAS_QC.TSV" ] || bad "qc default name: $out"
[ "$(head -1 "$out" | tr -d '\r')" = "MEAS" ] || bad "TSV save does not start with the header"

# Batches: one line per file, a failed file makes the exit status 1 but the others are written.
cp -r "$src/examples/tarvo/awkward/." "$work/t/"
mkdir -p "$work/out"
out=$("$cli" --settings "$ini" export jau "$work/t/MEAS.01.cfg" "$work/t/missing.cfg" "$work/t/AWKWARD.cfg" --out-dir "$work/out" --jobs 2)
rc=$?
[ $rc -eq 1 ] || bad "batch with a failed file exits $rc"
[ "$(echo "$out" | wc -l)" -eq 3 ] || bad "batch outcome lines: $out"
echo "$out" | sed -n 1p | grep -q "^ok .*MEAS.01.cfg -> $work/out/MEAS.JAU" || bad "batch line 1: $out"
echo "$out" | sed -n 2p | grep -q "^FAILED .*missing.cfg: " || bad "batch line 2: $out"
echo "$out" | sed -n 3p | grep -q "^ok .*AWKWARD.cfg -> $work/out/AWKWARD.JAU" || bad "batch line 3: $out"
cmp -s "$work/out/MEAS.JAU" "$work/t/MEAS/MEAS.JAU" || bad "batch output differs from the single run"
"$cli" --settings "$ini" export xml "$work/t/MEAS.01.cfg" "$work/t/AWKWARD.cfg" -o "$work/x.XML" 2>/dev/null && bad "-o accepted for two files"

# summary: a header and one row per measurement; the same rows with --jobs 2; CSV.
one=$("$cli" --settings "$ini" summary "$work/t/MEAS.01.cfg" "$work/t/AWKWARD.cfg") || bad "summary failed"
[ "$(echo "$one" | wc -l)" -eq 3 ] || bad "summary rows: $one"
echo "$one" | head -1 | grep -q "^file	kind	site	start	end	discharge	discharge_std	width	area	mean_depth	mean_velocity	verticals	uncertainty$" ||
  bad "summary header: $(echo "$one" | head -1)"
echo "$one" | sed -n 2p | grep -q "MEAS.01.cfg	tarvo	MEAS	2024-05-14 10:00:00	" || bad "summary row: $one"
two=$("$cli" --settings "$ini" summary --jobs 2 "$work/t/MEAS.01.cfg" "$work/t/AWKWARD.cfg")
[ "$one" = "$two" ] || bad "summary --jobs 2 differs"
# Many files on several workers (outcomes travel in bunches): the same rows in the same order, and
# a failed file among them still fails alone.
mkdir -p "$work/many"
for i in $(seq 1 150); do cp "$src/examples/zox/$(echo RIVER1 ICE IMPERIAL | cut -d' ' -f$((i % 3 + 1))).ZOX" "$work/many/m$i.ZOX"; done
: >"$work/many/m77.ZOX"
many=$(ls "$work"/many/*.ZOX | sort -V)
"$cli" --settings "$ini" summary --jobs 1 $many >"$work/many1" 2>"$work/many1.err"
for j in 2 3; do
  "$cli" --settings "$ini" summary --jobs $j $many >"$work/many$j" 2>"$work/many$j.err" && bad "--jobs $j: an empty file did not fail"
  cmp -s "$work/many1" "$work/many$j" || bad "summary --jobs $j differs over 150 files"
  cmp -s "$work/many1.err" "$work/many$j.err" || bad "summary --jobs $j failures: $(cat "$work/many$j.err")"
done
[ "$(wc -l <"$work/many1")" -eq 150 ] || bad "150 files: $(wc -l <"$work/many1") lines"
grep -q "m77.ZOX: failed" "$work/many1.err" || bad "the empty file: $(cat "$work/many1.err")"
"$cli" --settings "$ini" summary --csv "$work/t/MEAS.01.cfg" | tail -1 | grep -q ",tarvo,MEAS," || bad "summary --csv"
"$cli" --settings "$ini" summary "$work/t/MEAS.01.cfg" "$work/nothing.ZOX" >/dev/null 2>"$work/e" && bad "summary ignores a failed file"
grep -q "nothing.ZOX: failed" "$work/e" || bad "summary failure line: $(cat "$work/e")"
exit $fail
