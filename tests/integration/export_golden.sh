#!/usr/bin/env bash
# Every export of every committed example against its reviewed golden file, with a fixed clock.
# Every XML document must also pass a real XML parser. UPDATE_GOLDEN=1 rewrites the golden files
# instead of comparing (read the changes against the file formats before committing them).
source "$(dirname "$0")/lib/common.sh" "$@"
golden="$src/tests/fixtures/golden"
fixed_clock

# name, example path below examples/, the files that belong to it (copied), BAREME options
examples=(
  "tarvo_clean|tarvo/clean/MEAS.cfg|tarvo/clean/MEAS.cfg tarvo/clean/MEAS|--water-level 128.25"
  "tarvo_awkward|tarvo/awkward/AWKWARD.cfg|tarvo/awkward/AWKWARD.cfg tarvo/awkward/AWKWARD|--water-level 99,5"
  "zox_river1|zox/RIVER1.ZOX|zox/RIVER1.ZOX|--water-level 2.35"
  "zox_ice|zox/ICE.ZOX|zox/ICE.ZOX|--units m --water-level 2.35"
  "zox_imperial|zox/IMPERIAL.ZOX|zox/IMPERIAL.ZOX|--water-level 55"
  "qqc_check|zox/CHECK.QQC|zox/CHECK.QQC|--water-level 10"
  "torvel_short|torvel/brevik_short.tsv|torvel/brevik_short.tsv|--water-level 80"
  "torvel_long|torvel/brevik_long.tsv|torvel/brevik_long.tsv|--water-level 80"
)

check() { # golden name, produced file
  local want="$golden/$1" got=$2
  if [ ! -f "$got" ]; then
    echo "$1: not written"
    fail=1
    return
  fi
  case "$got" in
    *.XML)
      if ! xmllint --noout "$got" 2>"$got.lint"; then
        echo "$1: not well-formed XML"
        head -5 "$got.lint"
        fail=1
      fi
      ;;
  esac
  if [ "${UPDATE_GOLDEN:-0}" = 1 ]; then
    mkdir -p "$(dirname "$want")"
    cp "$got" "$want"
  elif ! cmp -s "$want" "$got"; then
    echo "$1: differs from the golden file"
    diff <(tr -d '\r' <"$want" 2>/dev/null) <(tr -d '\r' <"$got") | head -10
    fail=1
  fi
}

# Every measurement committed under examples/ needs its entry (and so its golden files).
while IFS= read -r f; do
  rel=${f#"$src/examples/"}
  found=0
  for entry in "${examples[@]}"; do
    IFS='|' read -r _ example _ _ <<<"$entry"
    [ "$example" = "$rel" ] && found=1
  done
  [ $found = 1 ] || { echo "examples/$rel has no golden files (add it to the table above)"; fail=1; }
done < <(find "$src/examples" -type f \( -iname '*.cfg' -o -iname '*.zox' -o -iname '*.qqc' -o -iname '*.tsv' \) | sort)

for entry in "${examples[@]}"; do
  IFS='|' read -r name example parts bareme <<<"$entry"
  [ -e "$src/examples/$example" ] || { echo "examples/$example is gone (remove it from the table)"; fail=1; continue; }
  dir="$work/$name"
  mkdir -p "$dir/in" "$dir/out"
  for p in $parts; do cp -r "$src/examples/$p" "$dir/in/"; done
  file="$dir/in/$(basename "$example")"
  settings="$dir/Flowmere.INI"
  run() { "$cli" --settings "$settings" export "$@" >/dev/null 2>"$dir/err" || { echo "$name: export $1 failed: $(cat "$dir/err")"; fail=1; }; }

  run xml "$file" -o "$dir/out/default.XML"
  check "$name/default.XML" "$dir/out/default.XML"
  run xml "$file" -o "$dir/out/comma_v7_bottom_cm.XML" --comma --biber 7 --reference bottom --stage-cm --station "A&B \"1\""
  check "$name/comma_v7_bottom_cm.XML" "$dir/out/comma_v7_bottom_cm.XML"
  # shellcheck disable=SC2086
  run bareme "$file" -o "$dir/out/bareme.TXT" --station-id "ST 1" --measurement-nr 7 $bareme
  check "$name/bareme.TXT" "$dir/out/bareme.TXT"
  run jau "$file" -o "$dir/out/jau.JAU"
  check "$name/jau.JAU" "$dir/out/jau.JAU"
  run report "$file" -o "$dir/out/Summary.RTF"
  check "$name/Summary.RTF" "$dir/out/Summary.RTF"
  run report "$file" -o "$dir/out/Summary.TSV"
  check "$name/Summary.TSV" "$dir/out/Summary.TSV"
  for page in qc verticals notes timeseries points; do
    run "$page" "$file" -o "$dir/out/$page.TSV"
    check "$name/$page.TSV" "$dir/out/$page.TSV"
  done
  run qc "$file" -o "$dir/out/qc.RTF"
  check "$name/qc.RTF" "$dir/out/qc.RTF"
done

[ -d "$golden" ] || { echo "no golden files"; fail=1; }
exit $fail
