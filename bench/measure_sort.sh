#!/usr/bin/env bash
# Measures the editor's sort on generated schedules of 100,000 and 1,000,000 lines against
# `LC_ALL=C sort -s` on the same files in the same run: the time until the file is replaced and
# until the list is back, the peak and resident memory, and the ratios. Medians of RUNS runs
# (default 5) of a small driver that sorts as the editor does, with the file open and indexed;
# then one run of the whole planedt in tmux, timed from the RETURN that starts the sort.
# Usage: bench/measure_sort.sh [BIN_DIR]   (default: build/bin)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$(cd "${1:-$repo/build/bin}" && pwd)"
runs="${RUNS:-5}"
source "$repo/tests/tmux/harness.sh"
work="$TMX_DIR"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
milliseconds() { awk -v s="$1" -v e="$2" 'BEGIN { printf "%.1f\n", (e - s) * 1000 }'; }

printf '%-9s %8s | %9s %9s %9s %7s %7s | %8s %9s %10s %7s %8s\n' lines "file MB" "sort -s" planedt list "ratio" "list+" \
  "peak MB" "peak/file" "added/file" "open MB" "after MB"
for lines in 100000 1000000; do
  unsorted="$work/unsorted-$lines.dat"
  "$bin/sort_driver" generate "$lines" "$unsorted"
  bytes=$(stat -c %s "$unsorted")
  : >"$work/gnu-$lines"; : >"$work/ours"
  for _ in $(seq "$runs"); do
    start=$EPOCHREALTIME
    LC_ALL=C sort -s "$unsorted" -o "$work/sorted-by-gnu"
    end=$EPOCHREALTIME
    milliseconds "$start" "$end" >>"$work/gnu-$lines"
    cp "$unsorted" "$work/yotei.dat"
    "$bin/sort_driver" sort "$work/yotei.dat" >>"$work/ours"
  done
  gnu=$(median <"$work/gnu-$lines")
  replaced=$(cut -d' ' -f1 "$work/ours" | median)
  listed=$(cut -d' ' -f2 "$work/ours" | median)
  open_kb=$(cut -d' ' -f3 "$work/ours" | median)
  peak_kb=$(cut -d' ' -f4 "$work/ours" | median)
  after_kb=$(cut -d' ' -f5 "$work/ours" | median)
  awk -v l="$lines" -v b="$bytes" -v g="$gnu" -v r="$replaced" -v s="$listed" -v o="$open_kb" -v p="$peak_kb" -v a="$after_kb" 'BEGIN {
    mb = b / 1048576
    printf "%-9d %8.1f | %7.1fms %7.1fms %7.1fms %6.2fx %6.1f%% | %8.1f %8.2fx %9.2fx %7.1f %8.1f\n",
      l, mb, g, r, s, r / g, (s / r - 1) * 100, p / 1024, p / 1024 / mb, (p - o) / 1024 / mb, o / 1024, a / 1024 }'
done
# The whole editor on the file: RETURN at the question, then the file replaced (a new inode) and
# the list back (the busy box gone), polled as fast as the shell can; memory from /proc.
status_mb() { awk -v f="$2:" '$1 == f { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
echo
printf '%-9s | %9s %9s %9s %7s %7s | %8s %9s %7s %8s\n' "planedt" "sort -s" planedt list ratio "list+" "peak MB" "peak/file" "open MB" "after MB"
for lines in 100000 1000000; do
  cp "$work/unsorted-$lines.dat" "$work/yotei.dat"
  bytes=$(stat -c %s "$work/yotei.dat")
  gnu=$(median <"$work/gnu-$lines")
  tmx_start "$bin/planedt" "$work/yotei.dat"
  tmx_wait_for "$lines 個の予定があります" 60
  pid=$(tmx_program_pid)
  open_mb=$(status_mb "$pid" VmRSS)
  inode=$(stat -c %i "$work/yotei.dat")
  tmx_keys s
  tmx_wait_for "予定を並び替えます" 10
  start=$EPOCHREALTIME
  tmx_keys Enter
  while [[ "$(stat -c %i "$work/yotei.dat")" == "$inode" ]]; do :; done
  replaced=$EPOCHREALTIME
  until tmx_screen | grep -qF "s.ソート"; do :; done
  listed=$EPOCHREALTIME
  peak_mb=$(status_mb "$pid" VmHWM)
  sleep 0.2
  after_mb=$(status_mb "$pid" VmRSS)
  tmx_keys Escape
  tmx_wait_exit 10 >/dev/null
  tmx kill-server >/dev/null 2>&1 || true
  awk -v l="$lines" -v b="$bytes" -v g="$gnu" -v s="$start" -v r="$replaced" -v t="$listed" -v o="$open_mb" -v p="$peak_mb" -v a="$after_mb" 'BEGIN {
    rm = (r - s) * 1000; lm = (t - s) * 1000
    printf "%-9d | %7.1fms %7.1fms %7.1fms %6.2fx %6.1f%% | %8.1f %8.2fx %7.1f %8.1f\n",
      l, g, rm, lm, rm / g, (lm / rm - 1) * 100, p, p / (b / 1048576), o, a }'
done
echo
if [[ -x /usr/bin/time ]]; then
  peak=$( { /usr/bin/time -f %M env LC_ALL=C sort -s "$work/unsorted-1000000.dat" -o "$work/sorted-by-gnu"; } 2>&1 )
  echo "sort -s peak on 1,000,000 lines: $((peak / 1024)) MB"
fi
echo "ratio: planedt until the file is replaced / sort -s; list+: the list back after that, in % of it;"
echo "peak: the driver's VmHWM; added: the peak above the resident size with the file open and indexed (open);"
echo "after: resident after the sort and the reload of the list; the planedt rows: the program itself, one run"
