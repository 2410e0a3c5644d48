#!/usr/bin/env bash
# Programs killed (SIGKILL) at random moments while they write: a conversion, an export of
# several files and the export options. Whatever the moment, every file is either absent, its old
# content or its complete new content; the stored options are always one choice of the dialog
# (never half of one); at most one temporary file is left over.
source "$(dirname "$0")/lib/common.sh" "$@"
fixed_clock
kills=${KILLS:-100}

# Waiting and reading settings use no helper programs: under load, starting a process costs more
# than the waits themselves. A read with a timeout on a pipe nobody writes to is a sleep.
exec {never}<> <(:)
pause_ms() {
  local t
  printf -v t '%d.%03d' $(($1 / 1000)) $(($1 % 1000))
  read -r -t "$t" -u "$never" || :
}
# Runs "$@" and kills it after a random 0..(2*typical) ms; $typical is the run time in ms.
kill_at_random() {
  "$@" >/dev/null 2>&1 &
  local pid=$!
  pause_ms $((RANDOM % (2 * typical + 1)))
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
# The run time of "$@" in ms (at least 1).
time_ms() {
  local t0=$EPOCHREALTIME t1
  "$@" >/dev/null 2>&1
  t1=$EPOCHREALTIME
  typical=$(( (${t1/./} - ${t0/./}) / 1000 )); [ "$typical" -ge 1 ] || typical=1
  [ "$typical" -le 150 ] || typical=150
}
temporaries() { find "$work" -name '.*.tmp*' | wc -l; }
one_of() { # file, allowed contents...
  local f=$1; shift
  [ -e "$f" ] || return 0
  for ref in "$@"; do cmp -s "$f" "$ref" && return 0; done
  return 1
}
# The keys of the settings file $ini as settings[KEY]=VALUE.
declare -A settings
read_settings() {
  local line
  settings=()
  while IFS= read -r line; do
    line=${line%$'\r'}
    [[ $line == *=* ]] && settings[${line%%=*}]=${line#*=}
  done <"$ini"
}

# The three kill loops write different files and run side by side (each waits most of its time).
# Each is a function whose status is its verdict.

# 1. convert: two Torvel files converted in turn to the same ZOX file.
convert_loop() {
  "$bin/torvel_gen" -o "$work/a.tsv" --verticals 40 --seed 1
  "$bin/torvel_gen" -o "$work/b.tsv" --verticals 60 --seed 2 --long
  "$cli" convert "$work/a.tsv" -o "$work/ref_a.ZOX" >/dev/null
  "$cli" convert "$work/b.tsv" -o "$work/ref_b.ZOX" >/dev/null
  time_ms "$cli" convert "$work/a.tsv" -o "$work/x.ZOX"
  rm -f "$work/x.ZOX"
  for i in $(seq 1 "$kills"); do
    if [ $((i % 2)) -eq 0 ]; then in=a; else in=b; fi
    kill_at_random "$cli" convert "$work/$in.tsv" -o "$work/out.ZOX"
    one_of "$work/out.ZOX" "$work/ref_a.ZOX" "$work/ref_b.ZOX" || { echo "FAIL: convert left a torn file (kill $i)"; return 1; }
  done
}

# 2. export zoxtext (a text file and its rich-text copy) of two measurements to the same name.
export_loop() {
  cp "$src/examples/zox/RIVER1.ZOX" "$src/examples/zox/ICE.ZOX" "$work/"
  for m in RIVER1 ICE; do
    "$cli" --settings "$work/s.ini" export zoxtext "$work/$m.ZOX" -o "$work/ref_$m.TXT" >/dev/null
  done
  time_ms "$cli" --settings "$work/s.ini" export zoxtext "$work/RIVER1.ZOX" -o "$work/x.TXT"
  rm -f "$work/x.TXT" "$work/x.TXT.RTF"
  for i in $(seq 1 "$kills"); do
    if [ $((i % 2)) -eq 0 ]; then m=RIVER1; else m=ICE; fi
    kill_at_random "$cli" --settings "$work/s.ini" export zoxtext "$work/$m.ZOX" -o "$work/out.TXT"
    one_of "$work/out.TXT" "$work/ref_RIVER1.TXT" "$work/ref_ICE.TXT" &&
      one_of "$work/out.TXT.RTF" "$work/ref_RIVER1.TXT.RTF" "$work/ref_ICE.TXT.RTF" ||
      { echo "FAIL: zoxtext left a torn file (kill $i)"; return 1; }
  done
}

# 3. The XML options: two choices stored in turn; each is decimal comma with BIBER 7 or decimal
# point with BIBER 5, so a settings file holding comma with BIBER 5 has half of a choice.
options_loop() {
  ini="$work/opts.ini"
  cp "$src/examples/zox/RIVER1.ZOX" "$work/xml.ZOX"
  printf '[Settings]\r\nLanguage=1\r\n' >"$ini"
  time_ms "$cli" --settings "$ini" export xml "$work/xml.ZOX" -o "$work/x.XML" --comma --biber 7
  for i in $(seq 1 "$kills"); do
    if [ $((i % 2)) -eq 0 ]; then set -- --comma --biber 7; else set -- --point --biber 5; fi
    kill_at_random "$cli" --settings "$ini" export xml "$work/xml.ZOX" -o "$work/out.XML" "$@"
    read_settings
    comma=${settings[UseDecimalCommaForExport]:-}
    point=${settings[UseDecimalPointForExport]:-}
    b5=${settings[UseBiberversion5x]:-}
    b7=${settings[UseBiberversion7x]:-}
    [ "${settings[Language]:-}" = 1 ] || { echo "FAIL: the settings file lost its other keys (kill $i)"; return 1; }
    [ "$comma$point$b5$b7" = "" ] || [ "$comma$point$b5$b7" = "1001" ] || [ "$comma$point$b5$b7" = "0110" ] ||
      { echo "FAIL: stored options are half of a choice (kill $i): comma=$comma point=$point biber5=$b5 biber7=$b7"; return 1; }
  done
}

pids=()
for loop in convert_loop export_loop options_loop; do
  $loop &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || fail=1; done

left=$(temporaries)
[ "$left" -le 1 ] || { echo "FAIL: $left temporary files left"; find "$work" -name '.*.tmp*'; fail=1; }
exit $fail
