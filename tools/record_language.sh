#!/usr/bin/env bash
# Records every text the programs ask the language component for and writes them as one language
# file: every key once, with its English text.
#   tools/record_language.sh BIN_DIR SOURCE_DIR OUT.LNG
# Where the keys come from, in this order:
#   1. Recording runs: the window program runs from a scratch folder without DEFAULT.LNG (that is
#      what turns recording on) once per example measurement, per tab page and per window of
#      `--help-dialogs` (with a ZOX, a Tarvo and a Torvel measurement on show); each run writes
#      DEFAULT.LNG at exit, which is collected before the next run. The main window's walk records
#      every menu item, hidden ones included.
#   2. The tables the program looks texts up from (methods, quality issues and actions, export
#      kinds): BIN_DIR/language_keys prints all of their entries.
#   3. Texts the sources spell out with a literal key (messages, questions, list headings that
#      only rare situations show): tools/language_texts.pl.
# A key keeps the first text met. When OUT.LNG exists, the text it holds for a key is kept (the
# English file may word a text better than the program's built-in default); keys no longer asked
# for are dropped. Keys with an empty text are left out: there is nothing to translate. A key asked
# for with different texts goes into section [DifferentTexts] instead of [Text].
# Regenerate the English reference with:  tools/record_language.sh build/bin . data/Flowmere_EN.LNG
set -u
bin=$1
src=$2
out=$3
for p in flowmere language_keys; do
  [ -x "$bin/$p" ] || { echo "record_language: $bin/$p not built" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/xdg" "$work/prog" "$work/files"
cp "$bin/flowmere" "$work/prog/"
printf '[Languages]\r\nEN=English\r\n[Settings]\r\nSelectedLanguage=0\r\n' >"$work/prog/LANGUAGE.INI"
cp -r "$src/examples/." "$work/files/"
mkdir "$work/home"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/xdg" HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
  XDG_CONFIG_HOME="$work/home/config" XDG_CACHE_HOME="$work/home/cache" XDG_DATA_DIRS="$work/home/none"
: >"$work/all"

record() {
  rm -f "$work/prog/DEFAULT.LNG"
  timeout 60 "$work/prog/flowmere" "$@" --settings "$work/Flowmere.INI" --screenshot "$work/shot.png" \
    >/dev/null 2>&1
  [ -f "$work/prog/DEFAULT.LNG" ] && cat "$work/prog/DEFAULT.LNG" >>"$work/all"
}

zox="$work/files/zox/RIVER1.ZOX"
tarvo="$work/files/tarvo/clean/MEAS.cfg"
torvel="$work/files/torvel/brevik_short.tsv"
record
for f in "$tarvo" "$zox" "$work/files/zox/ICE.ZOX" "$work/files/zox/CHECK.QQC" "$work/files/zox/IMPERIAL.ZOX" \
         "$torvel"; do
  record "$f"
done
for page in Graphics Summary Notes "Time Series" "Field Quality Check" "Quick Quality Check" "Discharge Summary" \
            "Verticals Data"; do
  record "$zox" --page "$page"
  record "$tarvo" --page "$page"
done
record "$work/files/zox/CHECK.QQC" --page "Quick Quality Check"
dialogs=$("$work/prog/flowmere" --help-dialogs 2>/dev/null | tr ',' ' ')
for d in $dialogs; do
  record "$zox" --dialog "$d"
  record "$tarvo" --dialog "$d"
  record "$torvel" --dialog "$d"
done
"$bin/language_keys" >>"$work/all"
# Sources of the programs that go through the language component (the upgrader and its engine
# have none).
find "$src/src" -name '*.cpp' ! -path '*/upgrader/*' ! -path '*/boot/*' ! -path '*/core/lang/*' \
  ! -name 'Translation.cpp' | LC_ALL=C sort | xargs perl "$src/tools/language_texts.pl" >>"$work/all"

[ -f "$out" ] && tr -d '\r' <"$out" >"$work/old" || : >"$work/old"
tr -d '\r' <"$work/all" | LC_ALL=C awk -v old="$work/old" '
  function keyOf(line,   i) { i = index(line, " = \""); return i <= 1 ? "" : substr(line, 1, i - 1) }
  BEGIN {
    while ((getline line < old) > 0) {
      if (line ~ /^\[/) inText = (line == "[Text]")
      k = keyOf(line); if (inText && k != "") kept[toupper(k)] = substr(line, length(k) + 1)
    }
  }
  /^\[Text\]$/ { next }
  {
    key = keyOf($0); if (key == "") next
    k = toupper(key); rest = substr($0, length(key) + 1)
    if (rest == " = \"\"") next
    if (!(k in first)) { first[k] = rest; name[k] = key; order[++n] = k }
    else if (first[k] != rest && !((k, rest) in other)) { other[k, rest] = 1; others[k] = others[k] " |" substr(rest, 3) }
  }
  END {
    printf "; Flowmere texts in English: every text the program asks for, with its key.\r\n" \
           "; Written by tools/record_language.sh; a language file translates these keys.\r\n[Text]\r\n"
    for (i = 1; i <= n; ++i) {
      k = order[i]; if (k in others) continue
      # A kept text that is the text of the program without its line breaks takes them back.
      t = first[k]; s = t; gsub(/\\n/, "", s)
      if ((k in kept) && kept[k] != s) t = kept[k]
      print name[k] t "\r"
    }
    # A key the program asks for with different English texts has no one text a file could hold:
    # listed apart, so that the English file changes none of them and translators see the clash.
    head = 0
    for (i = 1; i <= n; ++i) {
      k = order[i]; if (!(k in others)) continue
      if (!head++) printf "\r\n; Keys asked for with different English texts (each shown as built in):\r\n[DifferentTexts]\r\n"
      print name[k] " = " substr(first[k], 4) others[k] "\r"
    }
  }' >"$work/out.LNG"
[ "$(wc -l <"$work/out.LNG")" -gt 3 ] || { echo "record_language: nothing recorded" >&2; exit 1; }
mv "$work/out.LNG" "$out"
