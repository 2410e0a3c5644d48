#!/usr/bin/env bash
# Torvel files that are no measurement are refused with a clear message and without a ZOX file:
# a 32 MB file of data rows (a measurement has at most 100 stations; it must be answered at once,
# not after minutes of work), and absurd station numbers in the header and in a row.
source "$(dirname "$0")/lib/common.sh" "$@"
fixed_clock
example="$src/examples/torvel/brevik_short.tsv"

# description | file | text the message must hold
refuse() {
  local what=$1 file=$2 text=$3
  err=$(timeout 120 "$cli" --settings "$work/s.ini" convert "$file" -o "$work/out.ZOX" 2>&1 >/dev/null); rc=$?
  [ $rc -eq 1 ] || { echo "FAIL: $what: exit status $rc"; fail=1; }
  echo "$err" | grep -q "$text" || { echo "FAIL: $what: message: $err"; fail=1; }
  [ ! -e "$work/out.ZOX" ] || { echo "FAIL: $what: a ZOX file was written"; fail=1; }
}

{ head -n 32 "$example"; yes "$(sed -n 33p "$example")" | head -c $((32 * 1024 * 1024)); } >"$work/big.tsv"
start=$(date +%s%N)
refuse "32 MB of data rows" "$work/big.tsv" "Not a valid discharge measurement: .* data rows"
echo "32 MB Torvel file answered in $(( ($(date +%s%N) - start) / 1000000 )) ms"

sed 's/^Number of stations: 16/Number of stations: -99999999999/' "$example" >"$work/stations.tsv"
refuse "negative station count" "$work/stations.tsv" "Not a valid discharge measurement"
sed 's/^Number of stations: 16/Number of stations: 99999999999999999999/' "$example" >"$work/huge.tsv"
refuse "huge station count" "$work/huge.tsv" "Not a valid discharge measurement"
awk -F'\t' 'BEGIN{OFS="\t"} NR==34{$2="-2147483648"} {print}' "$example" >"$work/row.tsv"
refuse "station -2147483648 in a row" "$work/row.tsv" "Not a valid discharge measurement"

# The example itself still converts.
"$cli" --settings "$work/s.ini" convert "$example" -o "$work/ok.ZOX" >/dev/null || { echo "FAIL: the example"; fail=1; }
exit $fail
