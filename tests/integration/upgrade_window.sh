#!/usr/bin/env bash
# zox_upgrade's two modes on its command line: --help explains both without a display; without
# arguments the window opens and stays; --screenshot opens it, grabs it and quits without storing
# a setting.
source "$(dirname "$0")/lib/common.sh" "$@"
up="$bin/zox_upgrade"

help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$up" --help)
for want in "Without an IMAGE the upgrader window opens" "With an IMAGE the upgrade runs without a window" \
  "--screenshot PNG" "--port DEV" "ZOX_Upgrade.INI"; do
  grep -qF -- "$want" <<<"$help" || { echo "help lacks: $want"; fail=1; }
done

[ -x "$bin/gui_tests" ] || { echo "built without Qt 6: the window is not checked"; exit $fail; }
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$work/xdg"
# Without arguments: the window, which stays until it is closed (here: stopped after 2 s).
timeout 2 "$up" >/dev/null 2>&1; r=$?
[ $r -eq 124 ] || { echo "without arguments: exit $r instead of a window"; fail=1; }

printf '[Settings]\r\nComport=%s\r\n' "$work/no-port" >"$work/ZOX_Upgrade.INI"
cp "$work/ZOX_Upgrade.INI" "$work/before.INI"
"$up" --settings "$work/ZOX_Upgrade.INI" --screenshot "$work/shot.png" >"$work/out" 2>&1 ||
  { echo "screenshot run failed: $(cat "$work/out")"; fail=1; }
head -c 8 "$work/shot.png" 2>/dev/null | od -An -c | grep -q "P   N   G" || { echo "no PNG written"; fail=1; }
# Unattended: the port error goes to stderr instead of a box.
grep -qF "Error setting up the serial port." "$work/out" || { echo "port error not reported"; fail=1; }
cmp -s "$work/ZOX_Upgrade.INI" "$work/before.INI" || { echo "a screenshot run changed the settings"; fail=1; }
exit $fail
