#!/usr/bin/env bash
# Records the texts the window program asks the language component for and writes them as one
# language file: every key once, with its English text, in the order first asked.
#   tools/record_language.sh BIN_DIR SOURCE_DIR OUT.LNG
# The program runs from a scratch folder without DEFAULT.LNG (that is what turns recording on),
# once per example measurement, once per tab page and once per window of `--help-dialogs`; each run
# writes DEFAULT.LNG at exit, which is collected before the next run.
# Regenerate the English reference with:  tools/record_language.sh build/bin . data/Flowmere_EN.LNG
set -u
bin=$1
src=$2
out=$3
[ -x "$bin/flowmere" ] || { echo "record_language: $bin/flowmere not built" >&2; exit 1; }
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

files=("$work/files/tarvo/clean/MEAS.cfg" "$work/files/zox/RIVER1.ZOX" "$work/files/zox/ICE.ZOX"
       "$work/files/zox/CHECK.QQC" "$work/files/zox/IMPERIAL.ZOX")
for f in "${files[@]}"; do record "$f"; done
for page in Graphics Summary Notes "Time Series" "Field Quality Check" "Discharge Summary" "Verticals Data"; do
  record "$work/files/zox/RIVER1.ZOX" --page "$page"
  record "$work/files/tarvo/clean/MEAS.cfg" --page "$page"
done
dialogs=$("$work/prog/flowmere" --help-dialogs 2>/dev/null | tr ',' ' ')
for d in $dialogs; do
  record "$work/files/zox/RIVER1.ZOX" --dialog "$d"
  record "$work/files/tarvo/clean/MEAS.cfg" --dialog "$d"
done

# Every key once (keys compare without regard to case), the first English text asked with it.
tr -d '\r' <"$work/all" | awk '
  BEGIN { printf "; Flowmere texts in English: every text the program asks for, with its key.\r\n" \
                 "; Written by tools/record_language.sh; a language file translates these keys.\r\n[Text]\r\n" }
  /^\[Text\]$/ { next }
  {
    i = index($0, " = \""); if (i <= 1) next
    key = substr($0, 1, i - 1); k = toupper(key)
    if (k in seen) next
    seen[k] = 1
    print $0 "\r"
  }' >"$work/out.LNG"
[ "$(wc -l <"$work/out.LNG")" -gt 3 ] || { echo "record_language: nothing recorded" >&2; exit 1; }
mv "$work/out.LNG" "$out"
