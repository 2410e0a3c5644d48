#!/usr/bin/env bash
# The English reference holds every text the tables and the sources' messages ask for (the keys a
# recording run meets in the windows are checked by the GUI test LanguageTests).
set -u
bin=$1
src=$2
fail=0
en="$src/data/Flowmere_EN.LNG"
keys() { tr -d '\r' | awk '{ i = index($0, " = \""); if (i > 1) print toupper(substr($0, 1, i - 1)) }' | LC_ALL=C sort -u; }
keys <"$en" >"${TMPDIR:-/tmp}/lf_en.$$"
trap 'rm -f "${TMPDIR:-/tmp}"/lf_*.$$' EXIT
{
  "$bin/language_keys"
  find "$src/src" -name '*.cpp' ! -path '*/upgrader/*' ! -path '*/boot/*' ! -path '*/core/lang/*' \
    ! -name 'Translation.cpp' | xargs perl "$src/tools/language_texts.pl"
} | keys >"${TMPDIR:-/tmp}/lf_asked.$$"
missing=$(LC_ALL=C comm -23 "${TMPDIR:-/tmp}/lf_asked.$$" "${TMPDIR:-/tmp}/lf_en.$$")
[ -z "$missing" ] || { echo "Flowmere_EN.LNG lacks (run tools/record_language.sh):"; echo "$missing"; fail=1; }
exit $fail
