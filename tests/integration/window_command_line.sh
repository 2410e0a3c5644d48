#!/usr/bin/env bash
# The window program answers --help and --version without any display, refuses unknown options,
# and with --screenshot opens a measurement given on the command line, grabs it and quits.
source "$(dirname "$0")/lib/common.sh" "$@"
flowmere="$bin/flowmere"
[ -x "$flowmere" ] || { echo "flowmere not built (no Qt 6): skipped"; exit 0; }

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$flowmere" --help | grep -q "Usage: flowmere" ||
  { echo "help needs a display"; fail=1; }
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$flowmere" --version | grep -q "^flowmere " ||
  { echo "version needs a display"; fail=1; }

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$work/xdg"
"$flowmere" --bogus >/dev/null 2>&1
[ $? -eq 2 ] || { echo "unknown option not refused with status 2"; fail=1; }

cp "$src/examples/zox/RIVER1.ZOX" "$work/"
"$flowmere" "$work/RIVER1.ZOX" --settings "$work/Flowmere.INI" --screenshot "$work/shot.png" --page Graphics \
  >/dev/null 2>&1 || { echo "screenshot run failed"; fail=1; }
head -c 8 "$work/shot.png" 2>/dev/null | od -An -c | grep -q "P   N   G" || { echo "no PNG written"; fail=1; }
exit $fail
