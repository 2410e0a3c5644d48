#!/usr/bin/env bash
# The user manual built beside the programs: a PDF whose text holds every chapter title and whose
# pictures were taken by the program.
source "$(dirname "$0")/lib/common.sh" "$@"
pdf="$bin/FlowmereManual_EN.pdf"
if [ ! -x "$bin/flowmere" ]; then
  echo "the window is not built here: no manual"
  exit 0
fi
[ -s "$pdf" ] || { echo "FAIL: $pdf missing"; exit 1; }
# The text with its ligatures ("ﬁ") spelled out.
text=$(pdftotext "$pdf" - 2>/dev/null | python3 -c 'import sys, unicodedata; print(unicodedata.normalize("NFKC", sys.stdin.read()))') ||
  { echo "FAIL: pdftotext cannot read the manual"; exit 1; }
while IFS= read -r title; do
  grep -qF -- "$title" <<<"$text" || { echo "FAIL: chapter \"$title\" not in the PDF"; fail=1; }
done < <(grep -h '^# ' "$src"/docs/manual/*.md | sed 's/^# //')
grep -q "Version [0-9]" <<<"$text" || { echo "FAIL: no version on the title page"; fail=1; }
# Pictures of the window, the calculation settings and the about box at least.
pictures=$(pdfimages -list "$pdf" 2>/dev/null | tail -n +3 | wc -l)
[ "$pictures" -ge 3 ] || { echo "FAIL: only $pictures pictures in the manual"; fail=1; }
grep -q "is not available in this build" <<<"$text" && echo "note: some pictures are missing (windows not built yet)"
exit $fail
