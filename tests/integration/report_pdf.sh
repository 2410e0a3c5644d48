#!/usr/bin/env bash
# flowmere-cli export report --format pdf on every committed example: the PDF holds every line of
# the report (pdftotext), draws its charts as vectors (no images), embeds its fonts, is A4 unless
# --page letter, names the site in its metadata; a batch on two workers gives one PDF per file.
set -u
bin=$1
src=$2
cli="$bin/flowmere-cli"
fail=0
say() { echo "$*"; fail=1; }
for tool in pdftotext pdffonts pdfimages pdfinfo; do
  command -v $tool >/dev/null || { echo "SKIP: $tool (poppler-utils) is not installed"; exit 0; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export FLOWMERE_NOW="2026-01-02 03:04:05"
ini="$tmp/Flowmere.INI"
cp -r "$src/examples" "$tmp/ex"

if ! "$cli" --settings "$ini" export report "$tmp/ex/zox/RIVER1.ZOX" --format pdf -o "$tmp/probe.pdf" >/dev/null 2>"$tmp/err"; then
  grep -q "without PDF output" "$tmp/err" && { echo "SKIP: flowmere-cli built without PDF output"; exit 0; }
  say "export report --format pdf failed: $(cat "$tmp/err")"
fi

# Whitespace removed: the report's pieces sit on tab stops, pdftotext joins them with spaces.
squeeze() { tr -d ' \t\r\f' | grep -av '^$'; }

n=0
while IFS= read -r f; do
  n=$((n + 1))
  name="m$n"
  out="$tmp/$name.pdf"
  "$cli" --settings "$ini" export report "$f" --format pdf -o "$out" >/dev/null 2>"$tmp/err" || { say "$f: pdf failed: $(cat "$tmp/err")"; continue; }
  grep -q "Q[A-Z][a-zA-Z]*:" "$tmp/err" && say "$f: Qt messages on stderr: $(cat "$tmp/err")"
  "$cli" --settings "$ini" export report "$f" --format tsv -o "$tmp/$name.TSV" >/dev/null 2>&1
  # The report's lines (the TSV without the four header lines that lead it), in order.
  tail -n +5 "$tmp/$name.TSV" | iconv -f CP1252 -t UTF-8 | squeeze >"$tmp/$name.want"
  pdftotext -layout "$out" - | squeeze >"$tmp/$name.got"
  # Each wanted line is found in the PDF's text after the previous one.
  awk 'NR == FNR { got = got $0 "\n"; next }
       { i = index(got, $0); if (i == 0) { print "missing or out of order: " $0; bad = 1; exit }
         got = substr(got, i + length($0)) }
       END { exit bad }' "$tmp/$name.got" "$tmp/$name.want" || say "$f: report lines not in the PDF"
  images=$(pdfimages -list "$out" | tail -n +3 | wc -l)
  [ "$images" = 0 ] || say "$f: $images images in the PDF (charts must be vectors)"
  pdffonts "$out" | tail -n +3 >"$tmp/$name.fonts"
  [ -s "$tmp/$name.fonts" ] || say "$f: no fonts"
  awk '$(NF-4) != "yes" { print; bad = 1 } END { exit bad }' "$tmp/$name.fonts" >/dev/null || say "$f: a font is not embedded: $(cat "$tmp/$name.fonts")"
  pdfinfo "$out" | grep -q "^Page size: *595.* x 842.* pts (A4)" || say "$f: not A4: $(pdfinfo "$out" | grep 'Page size')"
done < <(find "$tmp/ex" -type f \( -iname '*.cfg' -o -iname '*.zox' -o -iname '*.qqc' -o -iname '*.tsv' \) | sort)
[ "$n" -gt 0 ] || say "no examples found"

# Metadata: the site as title, the measurement's time in the description.
pdfinfo "$tmp/probe.pdf" | grep -q "^Title: *RIVER1$" || say "title: $(pdfinfo "$tmp/probe.pdf" | grep Title)"
pdfinfo -meta "$tmp/probe.pdf" | grep -q "Discharge Measurement Summary, 08-05-2025 06:15:20" || say "time not in the metadata"

# Letter paper on request; a page size it does not know is refused.
"$cli" --settings "$ini" export report "$tmp/ex/zox/ICE.ZOX" --format pdf --page letter -o "$tmp/letter.pdf" >/dev/null
pdfinfo "$tmp/letter.pdf" | grep -q "^Page size: *612 x 792 pts (letter)" || say "letter: $(pdfinfo "$tmp/letter.pdf" | grep 'Page size')"
"$cli" --settings "$ini" export report "$tmp/ex/zox/ICE.ZOX" --format pdf --page a3 -o "$tmp/a3.pdf" >/dev/null 2>&1 && say "--page a3 accepted"
[ -e "$tmp/a3.pdf" ] && say "a refused page size still wrote a file"

# A PDF never replaces the measurement it is made of.
cp "$tmp/ex/zox/ICE.ZOX" "$tmp/keep.ZOX"
"$cli" --settings "$ini" export report "$tmp/ex/zox/ICE.ZOX" --format pdf -o "$tmp/ex/zox/ICE.ZOX" >/dev/null 2>&1 &&
  say "a PDF over its own measurement was written"
cmp -s "$tmp/keep.ZOX" "$tmp/ex/zox/ICE.ZOX" || say "the measurement was replaced by its PDF"

# The default name beside the measurement, and a batch on two workers into a folder.
out=$("$cli" --settings "$ini" export report "$tmp/ex/zox/IMPERIAL.ZOX" --format pdf) || say "default name export failed"
[ "$out" = "$tmp/ex/zox/IMPERIAL_Summary.pdf" ] || say "default name: $out"
mkdir -p "$tmp/batch"
"$cli" --settings "$ini" export report "$tmp/ex/zox/RIVER1.ZOX" "$tmp/ex/zox/ICE.ZOX" "$tmp/ex/zox/CHECK.QQC" \
  --format pdf --out-dir "$tmp/batch" --jobs 2 >"$tmp/batch.out" || say "batch failed: $(cat "$tmp/batch.out")"
[ "$(grep -c '^ok ' "$tmp/batch.out")" = 3 ] || say "batch outcome: $(cat "$tmp/batch.out")"
for s in RIVER1 ICE CHECK; do
  pdftotext "$tmp/batch/${s}_Summary.pdf" - 2>/dev/null | grep -q "Discharge Measurement Summary" || say "batch: ${s}_Summary.pdf"
done

# The CLI links no Qt (its other commands start without it): the painting is a module it loads.
# Without the module beside it (nor installed) the PDF is refused with the path it looked for,
# and nothing is written; every other command still works.
if command -v readelf >/dev/null; then
  readelf -d "$cli" | grep -q 'NEEDED.*Qt' && say "flowmere-cli links Qt: $(readelf -d "$cli" | grep -o 'libQt[^]]*' | tr '\n' ' ')"
fi
mkdir -p "$tmp/alone"
cp "$cli" "$tmp/alone/"
"$tmp/alone/flowmere-cli" --settings "$ini" export report "$tmp/ex/zox/ICE.ZOX" --format pdf -o "$tmp/alone.pdf" \
  >/dev/null 2>"$tmp/err" && say "a PDF without the module succeeded"
grep -q "No PDF written: the PDF module $tmp/alone/.*flowmere_report_pdf.so is missing" "$tmp/err" ||
  say "missing module: $(cat "$tmp/err")"
[ -e "$tmp/alone.pdf" ] && say "a file was written without the module"
"$tmp/alone/flowmere-cli" --settings "$ini" export report "$tmp/ex/zox/ICE.ZOX" --format rtf -o "$tmp/alone.RTF" \
  >/dev/null 2>&1 || say "the RTF report needs the PDF module"
exit $fail
