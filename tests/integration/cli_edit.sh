#!/usr/bin/env bash
# flowmere-cli edit on each instrument: only the edited fields change (every other byte the same),
# the totals move as the edge discharge says, backups from the first edit only, --dry-run and bad
# values write nothing, and a kill at any moment leaves each file old or new, never torn.
source "$(dirname "$0")/lib/common.sh" "$@"
fixed_clock
export XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
# The CLI stages its edits in $TMPDIR; a killed run leaves its folder there, removed with $work.
export TMPDIR="$work"
settings=(--settings "$work/Flowmere.INI")

total() { sed -n "s/^$1: Q \([-0-9.]*\) .*/\1/p"; }
first_edge_q() { "$cli" show "$1" --json "${settings[@]}" | grep -m1 '"edge_discharge"' | sed 's/.*: *\([-0-9.e]*\).*/\1/'; }
near() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d < 0.0002) }'; }
bytes_differing() { cmp -l "$1" "$2" 2>/dev/null | wc -l; }

# --- Tarvo: doubling the first edge factor adds the first edge discharge once more. ---
cp -r "$src/examples/tarvo/clean" "$work/t"
cp "$work/t/MEAS.cfg" "$work/cfg.orig"; cp "$work/t/MEAS/Verticals.dat" "$work/dat.orig"
edgeq=$(first_edge_q "$work/t/MEAS.cfg")
out=$("$cli" edit "$work/t/MEAS.cfg" --edge1 ,,1.40 "${settings[@]}")
check "tarvo edit status" test $? -eq 0
check "tarvo Q + edge discharge" near "$(total after <<<"$out")" "$(awk -v q="$(total before <<<"$out")" -v e="$edgeq" 'BEGIN{print q+e}')"
check "tarvo verticals untouched" cmp -s "$work/t/MEAS/Verticals.dat" "$work/dat.orig"
# The factor is the float at offset 56: nothing outside bytes 57..60 (1-based) changed.
check "tarvo cfg: only the factor" test -z "$(cmp -l "$work/t/MEAS.cfg" "$work/cfg.orig" | awk '$1 < 57 || $1 > 60')"
check "tarvo backups" cmp -s "$work/t/MEAS.cfg.bak" "$work/cfg.orig"
check "no undo copies left" test ! -e "$work/t/MEAS.~fg" -a ! -e "$work/t/MEAS/Verticals.~at"
# A vertical left out: one byte (its valid flag); the backups stay those of the first edit.
"$cli" edit "$work/t/MEAS.cfg" --vertical 3 --valid 0 "${settings[@]}" >/dev/null
check "tarvo valid flag: one byte" test "$(bytes_differing "$work/t/MEAS/Verticals.dat" "$work/dat.orig")" -eq 1
# An invalid vertical is left out of the list on reopening.
check "tarvo vertical 3 left out on reopening" test "$("$cli" show "$work/t/MEAS.cfg" --json "${settings[@]}" | grep -c '"number": 3,')" -eq 0
check "first-edit backup kept" cmp -s "$work/t/MEAS.cfg.bak" "$work/cfg.orig"
check "verticals backup kept" cmp -s "$work/t/MEAS/Verticals.dat.bak" "$work/dat.orig"

# --- ZOX: against the file as the writer writes it, only vertical 4's depths and CRCs change. ---
cp "$src/examples/zox/RIVER1.ZOX" "$work/R.ZOX"
"$cli" edit "$work/R.ZOX" "${settings[@]}" >/dev/null
cp "$work/R.ZOX" "$work/R.base"
"$cli" edit "$work/R.ZOX" "${settings[@]}" >/dev/null
check "zox rewrite stable" cmp -s "$work/R.ZOX" "$work/R.base"
edgeq=$(first_edge_q "$work/R.ZOX")
out=$("$cli" edit "$work/R.ZOX" --edge1 ,,1.4 "${settings[@]}")
check "zox Q + edge discharge" near "$(total after <<<"$out")" "$(awk -v q="$(total before <<<"$out")" -v e="$edgeq" 'BEGIN{print q+e}')"
cp "$work/R.ZOX" "$work/R.base"
"$cli" edit "$work/R.ZOX" --vertical 4 --depth 3.5 "${settings[@]}" >/dev/null
n=$(bytes_differing "$work/R.ZOX" "$work/R.base")
check "zox depth edit: a few bytes ($n)" test "$n" -gt 0 -a "$n" -le 24
check "zox sizes equal" test "$(stat -c %s "$work/R.ZOX")" -eq "$(stat -c %s "$work/R.base")"
check "zox depth on reopening" bash -c "'$cli' show '$work/R.ZOX' --json --settings '$work/Flowmere.INI' | grep -q '\"depth\": 3.5,'"

# --- Torvel import: FILE.ZOX and FILE_recalc.tsv; only the edited row and the totals change. ---
cp "$src/examples/torvel/brevik_long.tsv" "$work/b.tsv"
"$cli" edit "$work/b.tsv" "${settings[@]}" >/dev/null
cp "$work/b_recalc.tsv" "$work/base.tsv"
check "torvel tsv untouched" cmp -s "$work/b.tsv" "$src/examples/torvel/brevik_long.tsv"
"$cli" edit "$work/b.tsv" --vertical 3 --depth 2.5 "${settings[@]}" >/dev/null
check "torvel .ZOX written" test -s "$work/b.ZOX"
changed=$(diff "$work/base.tsv" "$work/b_recalc.tsv" | grep -c '^>')
check "torvel: totals and one row ($changed lines)" test "$changed" -eq 5
check "torvel: the row holds 250.000 cm" grep -q $'\t250.000\t' "$work/b_recalc.tsv"

# --- dry run and bad values: nothing written. ---
snapshot() { (cd "$work" && find t R.ZOX b.ZOX b_recalc.tsv -type f -exec md5sum {} + | sort); }
before=$(snapshot)
out=$("$cli" edit "$work/R.ZOX" --vertical 4 --depth 1.0 --dry-run "${settings[@]}")
check "dry run status" test $? -eq 0
check "dry run prints after" grep -q '^after: ' <<<"$out"
"$cli" edit "$work/t/MEAS.cfg" --vertical 2 --depth 1,5 "${settings[@]}" >/dev/null 2>"$work/err"
check "bad value status 1" test $? -eq 1
check "bad value message" grep -q "ERROR. Not a number !" "$work/err"
"$cli" edit "$work/R.ZOX" --vertical 400 --depth 1 "${settings[@]}" >/dev/null 2>&1
check "vertical out of range status 1" test $? -eq 1
"$cli" edit "$work/b.tsv" --immersion 0.1 "${settings[@]}" >/dev/null 2>&1
check "Tarvo-only field on a point measurement: status 1" test $? -eq 1
check "nothing written" test "$before" = "$(snapshot)"

# --- killed at random moments: each file is the old or the new one. ---
cp -r "$src/examples/tarvo/clean" "$work/k"
cp "$work/k/MEAS.cfg" "$work/k.cfg.old"; cp "$work/k/MEAS/Verticals.dat" "$work/k.dat.old"
"$cli" edit "$work/k/MEAS.cfg" --edge1 2.5,, --vertical 5 --position 3.333 "${settings[@]}" >/dev/null
cp "$work/k/MEAS.cfg" "$work/k.cfg.new"; cp "$work/k/MEAS/Verticals.dat" "$work/k.dat.new"
start=$(date +%s%N); "$cli" edit "$work/k/MEAS.cfg" "${settings[@]}" >/dev/null; span=$(( ($(date +%s%N) - start) / 1000000 + 5 ))
torn=0; old=0; new=0
deadline=$(( $(date +%s) + 20 ))
for i in $(seq 1 300); do
  [ "$(date +%s)" -ge "$deadline" ] && break
  cp "$work/k.cfg.old" "$work/k/MEAS.cfg"; cp "$work/k.dat.old" "$work/k/MEAS/Verticals.dat"
  "$cli" edit "$work/k/MEAS.cfg" --edge1 2.5,, --vertical 5 --position 3.333 "${settings[@]}" >/dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v r=$RANDOM -v s="$span" 'BEGIN { printf "%.3f", r / 32768 * s / 1000 }')"
  kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  for f in cfg:MEAS.cfg dat:MEAS/Verticals.dat; do
    if cmp -s "$work/k/${f#*:}" "$work/k.${f%%:*}.old"; then old=$((old + 1))
    elif cmp -s "$work/k/${f#*:}" "$work/k.${f%%:*}.new"; then new=$((new + 1))
    else torn=$((torn + 1)); echo "torn ${f#*:} after run $i"; fi
  done
done
echo "kill loop: $i runs, files old $old, new $new, torn $torn"
check "never torn" test "$torn" -eq 0

exit $fail
