#!/usr/bin/env bash
# Measures what the programs take to start: the peak resident size (median of RUNS runs, default
# 5) of planedt --version, planedt --agenda 1 on a schedule of three lines, planedt-sync
# --version and qxmenu --version, each against `true` (a program that links only the C library)
# in the same run. What planedt needs beyond qxmenu is the libraries it links.
# Usage: bench/measure_start_memory.sh [BIN_DIR]   (default: build/bin)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$(cd "${1:-$repo/build/bin}" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/start-measure.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 TZ=JST-9
RUNS="${RUNS:-5}"
source "$repo/bench/timed_runs.sh"

printf '%s\r\n' "$(date +%Y/%m/%d)@10:00,meeting" '**/25,payday' 'mon,practice' >"$work/yotei.dat"
read -r _ reference < <(timed "" "$(command -v true)")

row() {   # row WHAT KB
  awk -v w="$1" -v k="$2" -v r="$reference" 'BEGIN { printf "%-34s %8.1fMB %8.2fx\n", w, k / 1024, k / r }'
}
printf '%-34s %10s %9s\n' command peak /true
row "true" "$reference"
for command in "planedt --version" "planedt --agenda 1 yotei.dat" "planedt-sync --version" "qxmenu --version"; do
  read -r program arguments <<<"$command"
  [[ -x "$bin/$program" ]] || { printf '%-34s %10s\n' "$command" "not built"; continue; }
  read -r _ kb < <(timed "" "$bin/$program" ${arguments//yotei.dat/$work/yotei.dat})
  row "$command" "$kb"
done
echo "peak: largest resident size, median of $runs runs; /true: to that of true in the same run"
