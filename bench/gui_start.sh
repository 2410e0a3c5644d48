#!/usr/bin/env bash
# Whole-process start-up of the main window: `flowmere FILE --screenshot out.png` offscreen, from
# process start to the measurement shown and grabbed, for each bundled example.
# Usage: bench/gui_start.sh BIN_DIR SOURCE_DIR [RUNS]   (bench/run passes the first two)
set -u
bin=${1:-build/bin}
src=${2:-.}
runs=${3:-5}
flowmere="$bin/flowmere"
if [ ! -x "$flowmere" ]; then
  echo "gui_start: $flowmere not built (Qt 6 missing?) - skipped"
  exit 0
fi
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/flowmere-xdg.XXXXXX)}"
chmod 700 "$XDG_RUNTIME_DIR"
work=$(mktemp -d /tmp/flowmere-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r "$src/examples" "$work/examples" 2>/dev/null || { echo "gui_start: no examples"; exit 0; }

files=()
while IFS= read -r f; do files+=("$f"); done < <(find "$work/examples" -type f \
  \( -iname '*.zox' -o -iname '*.cfg' -o -iname '*.tsv' -o -iname '*.qqc' \) | sort | head -n 6)

printf '%-48s %8s %8s %8s\n' "measurement" "min ms" "median" "max ms"
for f in "${files[@]}"; do
  times=()
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$flowmere" "$f" --settings "$work/Flowmere.INI" --screenshot "$work/out.png" >/dev/null 2>&1
    status=$?
    end=$(date +%s%N)
    [ $status -eq 0 ] || { echo "gui_start: $f failed (status $status)"; continue 2; }
    times+=($(((end - start) / 1000000)))
  done
  sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  n=${#sorted[@]}
  printf '%-48s %8d %8d %8d\n' "${f#"$work/examples/"}" "${sorted[0]}" "${sorted[$((n / 2))]}" "${sorted[$((n - 1))]}"
done
