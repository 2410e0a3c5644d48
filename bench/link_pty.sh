#!/usr/bin/env bash
# Line efficiency over real pseudo-terminals with paced stand-ins: a download at 38400 baud
# through flowmere-cli and a firmware upload at 115200 baud through zox_upgrade.
#   efficiency = bytes per second / (baud / 10)
# Sizes are kept small so the run stays short (about a minute); set LINK_BENCH_BYTES (download)
# and LINK_BENCH_IMAGE (upload) for bigger ones, e.g. 1048576 (a 1 MiB download takes 4.5 min).
# bench_link measures the same on a simulated line for 1 MiB in well under a second.
set -u
bin=$1
bytes=${LINK_BENCH_BYTES:-65536}
image=${LINK_BENCH_IMAGE:-131072}
work=$(mktemp -d /tmp/fm_link_bench.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
now() { date +%s.%N; }

"$bin/zox_standin" --pace 38400 --timeout 3600 --file BIG.ZOX:"$bytes" >"$work/meter.dev" 2>/dev/null &
pids+=($!)
for _ in $(seq 1 200); do [ -s "$work/meter.dev" ] && break; sleep 0.05; done
dev=$(head -1 "$work/meter.dev")
mkdir "$work/dl"
t0=$(now)
"$bin/flowmere-cli" --settings "$work/f.ini" zox --port "$dev" identify >/dev/null 2>&1
t1=$(now)
"$bin/flowmere-cli" --settings "$work/f.ini" zox --port "$dev" get BIG.ZOX --dir "$work/dl" >/dev/null 2>&1 || echo "download failed"
t2=$(now)
# The get repeats the connect and listing, then pauses 500 ms before asking for the file.
awk -v b="$bytes" -v c="$t0" -v i="$t1" -v g="$t2" 'BEGIN {
  whole = g - i; transfer = whole - (i - c) - 0.5;
  printf "download %d bytes at 38400 baud: %.2f s for the command, efficiency %.3f; transfer alone %.3f\n",
         b, whole, b / whole / 3840, b / transfer / 3840 }'

head -c "$image" /dev/urandom >"$work/ZOX_V1.bin"
"$bin/board_standin" --pace 115200 --timeout 3600 --log "$work/board.log" --log-times >"$work/board.dev" 2>/dev/null &
pids+=($!)
for _ in $(seq 1 200); do [ -s "$work/board.dev" ] && break; sleep 0.05; done
"$bin/zox_upgrade" --settings "$work/u.ini" --port "$(head -1 "$work/board.dev")" "$work/ZOX_V1.bin" >/dev/null 2>&1 \
  || echo "upload failed"
# The board stamps each block as it arrives; from the first block to the last, every block but
# the last has crossed the line and been acknowledged.
awk -v b="$image" '$2 == "block" { n++; if (n == 1) first = $1; last = $1; lastlen = $6 }
  END { if (n < 2) { print "upload: too few blocks"; exit }
        moved = b - lastlen; secs = (last - first) / 1000
        printf "upload %d bytes at 115200 baud: %d blocks, efficiency %.3f\n", b, n, moved / secs / 11520 }' "$work/board.log"
