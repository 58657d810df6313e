#!/usr/bin/env bash
# Measures the editor's sort on generated schedules of 100,000 and 1,000,000 lines against
# `LC_ALL=C sort -s` on the same files in the same run: the time until the file is replaced and
# until the list is back (the driver sorts as the editor does, with the file open and indexed),
# the peak and resident memory, and the ratios. Medians of RUNS runs (default 5).
# Usage: bench/measure_sort.sh [BIN_DIR]   (default: build/bin)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$(cd "${1:-$repo/build/bin}" && pwd)"
runs="${RUNS:-5}"
work="$(mktemp -d "${TMPDIR:-/tmp}/planedt-sort.XXXXXX")"
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
milliseconds() { awk -v s="$1" -v e="$2" 'BEGIN { printf "%.1f\n", (e - s) * 1000 }'; }

printf '%-9s %8s | %9s %9s %9s %7s %7s | %8s %9s %10s %7s %8s\n' lines "file MB" "sort -s" planedt list "ratio" "list+" \
  "peak MB" "peak/file" "added/file" "open MB" "after MB"
for lines in 100000 1000000; do
  unsorted="$work/unsorted-$lines.dat"
  "$bin/sort_driver" generate "$lines" "$unsorted"
  bytes=$(stat -c %s "$unsorted")
  : >"$work/gnu" ; : >"$work/ours"
  for _ in $(seq "$runs"); do
    start=$EPOCHREALTIME
    LC_ALL=C sort -s "$unsorted" -o "$work/sorted-by-gnu"
    end=$EPOCHREALTIME
    milliseconds "$start" "$end" >>"$work/gnu"
    cp "$unsorted" "$work/yotei.dat"
    "$bin/sort_driver" sort "$work/yotei.dat" >>"$work/ours"
  done
  gnu=$(median <"$work/gnu")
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
if [[ -x /usr/bin/time ]]; then
  peak=$( { /usr/bin/time -f %M env LC_ALL=C sort -s "$work/unsorted-1000000.dat" -o "$work/sorted-by-gnu"; } 2>&1 )
  echo "sort -s peak on 1,000,000 lines: $((peak / 1024)) MB"
fi
echo "ratio: planedt until the file is replaced / sort -s; list+: the list back after that, in % of it;"
echo "peak: the driver's VmHWM; added: the peak above the resident size with the file open and indexed (open);"
echo "after: resident after the sort and the reload of the list"
