#!/usr/bin/env bash
# Makes the user manual: pictures of the program taken by the program itself (offscreen, no
# display needed), then the PDF. A picture that cannot be taken leaves a note in the manual
# instead; the PDF is always made.
#   build-manual.sh FLOWMERE RENDERER SOURCE_DIR OUT.pdf VERSION
set -u
flowmere=$1 renderer=$2 src=$3 out=$4 version=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export FLOWMERE_NOW="2026-01-02 03:04:05"
pictures="$work/pictures"
mkdir -p "$pictures"
cp -r "$src/examples" "$work/examples"
ex="$work/examples"
# The connect window lists the ZOX folder of the settings: the examples.
printf '[ZOX]\r\nDataDirectory=%s\r\n' "$ex/zox" >"$work/Flowmere.INI"
cd "$ex/zox"

shot() { # name, arguments of flowmere
  local name=$1
  shift
  timeout 60 "$flowmere" "$@" --settings "$work/Flowmere.INI" --screenshot "$pictures/$name.png" \
    >/dev/null 2>"$work/err" || echo "manual: no picture $name: $(tail -n 1 "$work/err")" >&2
}
if [ -x "$flowmere" ]; then
  shot zox-graphics "$ex/zox/RIVER1.ZOX"
  shot zox-summary "$ex/zox/RIVER1.ZOX" --page "Discharge Summary"
  shot tarvo-graphics "$ex/tarvo/clean/MEAS.cfg"
  shot quality-check "$ex/zox/CHECK.QQC" --page "Quick Quality Check"
  upgrader="$(dirname "$flowmere")/zox_upgrade"
  if [ -x "$upgrader" ]; then
    timeout 60 "$upgrader" --settings "$work/ZOX_Upgrade.INI" --screenshot "$pictures/dialog-upgrade.png" \
      >/dev/null 2>"$work/err" || echo "manual: no picture of the upgrader: $(tail -n 1 "$work/err")" >&2
  fi
  # Every window the program can show for a picture, over a Tarvo measurement.
  for name in $("$flowmere" --help-dialogs | tr ',' ' '); do
    shot "dialog-$name" "$ex/tarvo/clean/MEAS.cfg" --dialog "$name"
  done
fi
"$renderer" "$out" "$src/docs/manual" "$pictures" "$version"
