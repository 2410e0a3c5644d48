#!/usr/bin/env bash
# The English reference holds every text the tables and the sources' messages ask for (the keys a
# recording run meets in the windows are checked by the GUI test LanguageTests), each with one
# English text, and no key asked for has a blank at either end.
source "$(dirname "$0")/lib/common.sh" "$@"
en="$src/data/Flowmere_EN.LNG"
keys() { tr -d '\r' | awk '{ i = index($0, " = \""); if (i > 1) print toupper(substr($0, 1, i - 1)) }' | LC_ALL=C sort -u; }
keys <"$en" >"$work/en"
{
  "$bin/language_keys"
  find "$src/src" -name '*.cpp' ! -path '*/upgrader/*' ! -path '*/boot/*' ! -path '*/core/lang/*' \
    ! -name 'Translation.cpp' | xargs perl "$src/tools/language_texts.pl"
} | tr -d '\r' >"$work/lines"
keys <"$work/lines" >"$work/asked"
# A language file's reader drops the blanks around a key, so a key with a blank at either end
# could never be found there.
blanks=$(awk '{ i = index($0, " = \""); if (i > 1) { k = substr($0, 1, i - 1); if (k ~ /^[ \t]|[ \t]$/) print "[" k "]" } }' \
  "$work/lines" | sort -u)
[ -z "$blanks" ] || { echo "keys with a blank at an end (no language file can hold them):"; echo "$blanks"; fail=1; }
# One English text per key: a language file holds one text for it.
clashes=$(awk '{ i = index($0, " = \""); if (i > 1) { k = toupper(substr($0, 1, i - 1)); t = substr($0, i)
  if (!(k in text)) text[k] = t; else if (text[k] != t) print substr($0, 1, i - 1) } }' "$work/lines" | sort -u)
[ -z "$clashes" ] || { echo "keys asked for with different English texts:"; echo "$clashes"; fail=1; }
missing=$(LC_ALL=C comm -23 "$work/asked" "$work/en")
[ -z "$missing" ] || { echo "Flowmere_EN.LNG lacks (run tools/record_language.sh):"; echo "$missing"; fail=1; }
exit $fail
