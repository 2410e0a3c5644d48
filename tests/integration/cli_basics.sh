#!/usr/bin/env bash
# flowmere-cli answers --help and --version, refuses unknown commands, and takes the global options
# --settings and --now before or after the command; "--" ends the options (also for zox_upgrade), so
# a file whose name starts with '-' is a file.
source "$(dirname "$0")/lib/common.sh" "$@"
"$cli" --help | grep -q "Usage: flowmere-cli" || { echo "help missing"; fail=1; }
"$cli" --version | grep -q "flowmere-cli " || { echo "version missing"; fail=1; }
"$cli" no-such-command 2>/dev/null && { echo "unknown command accepted"; fail=1; }

unset FLOWMERE_NOW
cp "$src/examples/zox/RIVER1.ZOX" "$work/"
now="2026-01-02 03:04:05"
# name | arguments (the INI and the output are named after the case)
cases=(
  "before|--settings @INI --now @NOW export xml @FILE -o @OUT"
  "after|export xml @FILE -o @OUT --now @NOW --settings @INI"
  "mixed|--now @NOW export xml --settings @INI @FILE -o @OUT"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name line <<<"$entry"
  args=()
  for w in $line; do
    case "$w" in
      @INI) args+=("$work/$name.INI") ;;
      @NOW) args+=("$now") ;;
      @FILE) args+=("$work/RIVER1.ZOX") ;;
      @OUT) args+=("$work/$name.XML") ;;
      *) args+=("$w") ;;
    esac
  done
  "$cli" "${args[@]}" >/dev/null 2>"$work/err" || { echo "$name: refused: $(cat "$work/err")"; fail=1; continue; }
  [ -f "$work/$name.INI" ] || { echo "$name: --settings not used"; fail=1; }
  grep -q "2026" "$work/$name.XML" || { echo "$name: --now not used"; fail=1; }
  [ "$name" = before ] || cmp -s "$work/before.XML" "$work/$name.XML" || { echo "$name: differs from the options before the command"; fail=1; }
done
"$cli" export xml "$work/RIVER1.ZOX" -o "$work/bad.XML" --now "yesterday" 2>/dev/null
[ $? = 2 ] || { echo "a bad --now after the command is not a usage error"; fail=1; }

cp "$src/examples/zox/RIVER1.ZOX" "$work/-x.ZOX"
(
  cd "$work" || exit 1
  "$cli" --settings s.ini show -x.ZOX >/dev/null 2>&1 && { echo "-x.ZOX taken as a file without --"; exit 1; }
  "$cli" --settings s.ini show -- -x.ZOX >/dev/null || { echo "show -- -x.ZOX failed"; exit 1; }
  "$cli" --settings s.ini export xml -o out.xml -- -x.ZOX >/dev/null || { echo "export -- -x.ZOX failed"; exit 1; }
  [ -s out.xml ] || { echo "export -- -x.ZOX wrote nothing"; exit 1; }
  head -c 100 /dev/urandom >"-img_V1.bin"
  err=$("$bin/zox_upgrade" --settings up.ini --port /nonexistent/port -- -img_V1.bin 2>&1)
  ! echo "$err" | grep -q "unknown option" || { echo "zox_upgrade took -- -img_V1.bin for an option: $err"; exit 1; }
) || fail=1
exit $fail
