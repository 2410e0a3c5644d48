#!/usr/bin/env bash
# flowmere-cli export report --format pdf on every committed example: the PDF holds every line of
# the report (pdftotext), draws its charts as vectors (no images), embeds its fonts, is A4 unless
# --page letter, names the site in its metadata; a batch on two workers gives one PDF per file.
source "$(dirname "$0")/lib/common.sh" "$@"
for tool in pdftotext pdffonts pdfimages pdfinfo; do
  command -v $tool >/dev/null || { echo "SKIP: $tool (poppler-utils) is not installed"; exit 0; }
done
fixed_clock
ini="$work/Flowmere.INI"
cp -r "$src/examples" "$work/ex"

if ! "$cli" --settings "$ini" export report "$work/ex/zox/RIVER1.ZOX" --format pdf -o "$work/probe.pdf" >/dev/null 2>"$work/err"; then
  grep -q "without PDF output" "$work/err" && { echo "SKIP: flowmere-cli built without PDF output"; exit 0; }
  bad "export report --format pdf failed: $(cat "$work/err")"
fi

# Whitespace removed: the report's pieces sit on tab stops, pdftotext joins them with spaces.
squeeze() { tr -d ' \t\r\f' | grep -av '^$'; }

n=0
while IFS= read -r f; do
  n=$((n + 1))
  name="m$n"
  out="$work/$name.pdf"
  "$cli" --settings "$ini" export report "$f" --format pdf -o "$out" >/dev/null 2>"$work/err" || { bad "$f: pdf failed: $(cat "$work/err")"; continue; }
  grep -q "Q[A-Z][a-zA-Z]*:" "$work/err" && bad "$f: Qt messages on stderr: $(cat "$work/err")"
  "$cli" --settings "$ini" export report "$f" --format tsv -o "$work/$name.TSV" >/dev/null 2>&1
  # The report's lines (the TSV without the four header lines that lead it), in order.
  tail -n +5 "$work/$name.TSV" | iconv -f CP1252 -t UTF-8 | squeeze >"$work/$name.want"
  pdftotext -layout "$out" - | squeeze >"$work/$name.got"
  # Each wanted line is found in the PDF's text after the previous one.
  awk 'NR == FNR { got = got $0 "\n"; next }
       { i = index(got, $0); if (i == 0) { print "missing or out of order: " $0; bad = 1; exit }
         got = substr(got, i + length($0)) }
       END { exit bad }' "$work/$name.got" "$work/$name.want" || bad "$f: report lines not in the PDF"
  images=$(pdfimages -list "$out" | tail -n +3 | wc -l)
  [ "$images" = 0 ] || bad "$f: $images images in the PDF (charts must be vectors)"
  pdffonts "$out" | tail -n +3 >"$work/$name.fonts"
  [ -s "$work/$name.fonts" ] || bad "$f: no fonts"
  awk '$(NF-4) != "yes" { print; bad = 1 } END { exit bad }' "$work/$name.fonts" >/dev/null || bad "$f: a font is not embedded: $(cat "$work/$name.fonts")"
  pdfinfo "$out" | grep -q "^Page size: *595.* x 842.* pts (A4)" || bad "$f: not A4: $(pdfinfo "$out" | grep 'Page size')"
done < <(find "$work/ex" -type f \( -iname '*.cfg' -o -iname '*.zox' -o -iname '*.qqc' -o -iname '*.tsv' \) | sort)
[ "$n" -gt 0 ] || bad "no examples found"

# Metadata: the site as title, the measurement's time in the description.
pdfinfo "$work/probe.pdf" | grep -q "^Title: *RIVER1$" || bad "title: $(pdfinfo "$work/probe.pdf" | grep Title)"
pdfinfo -meta "$work/probe.pdf" | grep -q "Discharge Measurement Summary, 08-05-2025 06:15:20" || bad "time not in the metadata"

# With a fixed clock the document's creation date is that time, so a batch gives the same bytes.
pdfinfo -isodates "$work/probe.pdf" | grep -q "^CreationDate: *2026-01-02T03:04:05" ||
  bad "creation date ignores the fixed clock: $(pdfinfo -isodates "$work/probe.pdf" | grep CreationDate)"

# Letter paper on request; a page size it does not know is refused.
"$cli" --settings "$ini" export report "$work/ex/zox/ICE.ZOX" --format pdf --page letter -o "$work/letter.pdf" >/dev/null
pdfinfo "$work/letter.pdf" | grep -q "^Page size: *612 x 792 pts (letter)" || bad "letter: $(pdfinfo "$work/letter.pdf" | grep 'Page size')"
"$cli" --settings "$ini" export report "$work/ex/zox/ICE.ZOX" --format pdf --page a3 -o "$work/a3.pdf" >/dev/null 2>&1 && bad "--page a3 accepted"
[ -e "$work/a3.pdf" ] && bad "a refused page size still wrote a file"

# A PDF never replaces the measurement it is made of.
cp "$work/ex/zox/ICE.ZOX" "$work/keep.ZOX"
"$cli" --settings "$ini" export report "$work/ex/zox/ICE.ZOX" --format pdf -o "$work/ex/zox/ICE.ZOX" >/dev/null 2>&1 &&
  bad "a PDF over its own measurement was written"
cmp -s "$work/keep.ZOX" "$work/ex/zox/ICE.ZOX" || bad "the measurement was replaced by its PDF"

# The default name beside the measurement, and a batch on two workers into a folder.
out=$("$cli" --settings "$ini" export report "$work/ex/zox/IMPERIAL.ZOX" --format pdf) || bad "default name export failed"
[ "$out" = "$work/ex/zox/IMPERIAL_Summary.pdf" ] || bad "default name: $out"
mkdir -p "$work/batch"
"$cli" --settings "$ini" export report "$work/ex/zox/RIVER1.ZOX" "$work/ex/zox/ICE.ZOX" "$work/ex/zox/CHECK.QQC" \
  --format pdf --out-dir "$work/batch" --jobs 2 >"$work/batch.out" || bad "batch failed: $(cat "$work/batch.out")"
[ "$(grep -c '^ok ' "$work/batch.out")" = 3 ] || bad "batch outcome: $(cat "$work/batch.out")"
for s in RIVER1 ICE CHECK; do
  pdftotext "$work/batch/${s}_Summary.pdf" - 2>/dev/null | grep -q "Discharge Measurement Summary" || bad "batch: ${s}_Summary.pdf"
done

# The CLI links no Qt (its other commands start without it): the painting is a module it loads.
# Without the module beside it (nor installed) the PDF is refused with the path it looked for,
# and nothing is written; every other command still works.
if command -v readelf >/dev/null; then
  readelf -d "$cli" | grep -q 'NEEDED.*Qt' && bad "flowmere-cli links Qt: $(readelf -d "$cli" | grep -o 'libQt[^]]*' | tr '\n' ' ')"
fi
mkdir -p "$work/alone"
cp "$cli" "$work/alone/"
"$work/alone/flowmere-cli" --settings "$ini" export report "$work/ex/zox/ICE.ZOX" --format pdf -o "$work/alone.pdf" \
  >/dev/null 2>"$work/err" && bad "a PDF without the module succeeded"
grep -q "No PDF written: the PDF module $work/alone/.*flowmere_report_pdf.so is missing" "$work/err" ||
  bad "missing module: $(cat "$work/err")"
[ -e "$work/alone.pdf" ] && bad "a file was written without the module"
"$work/alone/flowmere-cli" --settings "$ini" export report "$work/ex/zox/ICE.ZOX" --format rtf -o "$work/alone.RTF" \
  >/dev/null 2>&1 || bad "the RTF report needs the PDF module"
exit $fail
