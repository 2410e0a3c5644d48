#!/usr/bin/env bash
# flowmere-cli shares the window's language files: --language CODE or SelectedLanguage of
# LANGUAGE.INI beside the program chooses the texts of `show`; a code the list lacks is refused.
source "$(dirname "$0")/lib/common.sh" "$@"
mkdir "$work/prog"
cp "$bin/flowmere-cli" "$work/prog/"
cp "$src/examples/zox/RIVER1.ZOX" "$work/"
printf '[Text]\r\n' >"$work/prog/DEFAULT.LNG"
printf '[Languages]\r\nDE=Deutsch\r\nEN=English\r\n[Settings]\r\nSelectedLanguage=1\r\n' >"$work/prog/LANGUAGE.INI"
printf '[Text]\r\n' >"$work/prog/Flowmere_EN.LNG"
printf '[Text]\r\nVevadiForm_lbWidth = "Breite"\r\n' >"$work/prog/Flowmere_DE.LNG"
cli="$work/prog/flowmere-cli"

"$cli" show "$work/RIVER1.ZOX" --settings "$work/F.INI" >"$work/en" 2>&1 || { echo "show in English failed"; fail=1; }
"$cli" --language de show "$work/RIVER1.ZOX" --settings "$work/F.INI" >"$work/de" 2>&1 || { echo "show --language de failed"; fail=1; }
grep -q "^Width" "$work/en" || { echo "English summary lacks Width"; fail=1; }
grep -q "^Breite" "$work/de" || { echo "German summary lacks Breite: $(head -5 "$work/de")"; fail=1; }
sed -i 's/SelectedLanguage=1/SelectedLanguage=0/' "$work/prog/LANGUAGE.INI"
"$cli" show "$work/RIVER1.ZOX" --settings "$work/F.INI" 2>&1 | grep -q "^Breite" || { echo "SelectedLanguage not followed"; fail=1; }
"$cli" --language XX show "$work/RIVER1.ZOX" >/dev/null 2>"$work/err"
[ $? -eq 2 ] && grep -q "not listed" "$work/err" || { echo "unknown code not refused: $(cat "$work/err")"; fail=1; }
exit $fail
