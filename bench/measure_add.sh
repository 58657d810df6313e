#!/bin/bash
# planedt --add into schedules of 10k, 100k and 1M lines against a bare append of the same line
# with fsync (dd conv=fsync oflag=append), in the same run: the time ratio and planedt's peak
# memory, which stay flat in the schedule's size when the line is appended, not the file rewritten.
# Usage: bench/measure_add.sh BIN_DIR
set -eu
bin="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/timed_runs.sh"
runs="${RUNS:-5}"

line='2027/01/05@10:00-11:00,an added appointment'
printf '%s\r\n' "$line" >"$work/line"
printf '%-10s %12s %12s %8s %12s\n' lines "add (ms)" "append (ms)" ratio "peak (kB)"
for n in 10000 100000 1000000; do
  awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "2027/%02d/%02d@09:00,entry %d\r\n", i % 12 + 1, i % 28 + 1, i }' >"$work/base"
  prepare='cp "$work/base" "$work/yotei.dat"'
  read -r add_ms add_kb < <(timed "$prepare" "$bin/planedt" --add "$line" "$work/yotei.dat")
  read -r dd_ms _ < <(timed "$prepare" dd if="$work/line" of="$work/yotei.dat" conv=fsync,notrunc oflag=append status=none)
  printf '%-10s %12s %12s %8s %12s\n' "$n" "$add_ms" "$dd_ms" "$(awk -v a="$add_ms" -v b="$dd_ms" 'BEGIN { printf "%.2f", a / b }')" "$add_kb"
done
