#!/usr/bin/env bash
# flowmere-cli shares the window's language files: --language CODE or SelectedLanguage of
# LANGUAGE.INI beside the program chooses the texts of `show`; a code the list lacks is refused.
set -u
bin=$(cd "$1" && pwd)
src=$2
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/prog"
cp "$bin/flowmere-cli" "$tmp/prog/"
cp "$src/examples/zox/RIVER1.ZOX" "$tmp/"
printf '[Text]\r\n' >"$tmp/prog/DEFAULT.LNG"
printf '[Languages]\r\nDE=Deutsch\r\nEN=English\r\n[Settings]\r\nSelectedLanguage=1\r\n' >"$tmp/prog/LANGUAGE.INI"
printf '[Text]\r\n' >"$tmp/prog/Flowmere_EN.LNG"
printf '[Text]\r\nVevadiForm_lbWidth = "Breite"\r\n' >"$tmp/prog/Flowmere_DE.LNG"
cli="$tmp/prog/flowmere-cli"

"$cli" show "$tmp/RIVER1.ZOX" --settings "$tmp/F.INI" >"$tmp/en" 2>&1 || { echo "show in English failed"; fail=1; }
"$cli" --language de show "$tmp/RIVER1.ZOX" --settings "$tmp/F.INI" >"$tmp/de" 2>&1 || { echo "show --language de failed"; fail=1; }
grep -q "^Width" "$tmp/en" || { echo "English summary lacks Width"; fail=1; }
grep -q "^Breite" "$tmp/de" || { echo "German summary lacks Breite: $(head -5 "$tmp/de")"; fail=1; }
sed -i 's/SelectedLanguage=1/SelectedLanguage=0/' "$tmp/prog/LANGUAGE.INI"
"$cli" show "$tmp/RIVER1.ZOX" --settings "$tmp/F.INI" 2>&1 | grep -q "^Breite" || { echo "SelectedLanguage not followed"; fail=1; }
"$cli" --language XX show "$tmp/RIVER1.ZOX" >/dev/null 2>"$tmp/err"
[ $? -eq 2 ] && grep -q "not listed" "$tmp/err" || { echo "unknown code not refused: $(cat "$tmp/err")"; fail=1; }
exit $fail
