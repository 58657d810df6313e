#!/usr/bin/env bash
# Measures the launcher's start with calendars beside its schedule: the main schedule and two
# calendars of 100k lines each against one schedule of the same 300k lines, as the median time
# from start to the drawn screen over RUNS starts each (default 5; target at most 1.2x), and the
# idle CPU of both launchers over IDLE_SECONDS (default 30), each beside the bare C clock of
# bench/measure_launcher.sh (the same figure for both). Each start
# is one run of bench/measure_launcher.sh in a home of its own, so the cache is built every time.
# Usage: bench/measure_calendars.sh [BIN_DIR] [IDLE_SECONDS]   (defaults: build/bin, 30)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$(cd "${1:-$repo/build/bin}" && pwd)"
idle_seconds="${2:-30}"
runs="${RUNS:-5}"
work="$(mktemp -d "${TMPDIR:-/tmp}/calendars-measure.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# LINES schedule lines of all nine forms, a third of the dated ones within the coming weeks, in
# CR LF; SEED tells the files apart.
generate() {   # generate LINES SEED
  awk -v lines="$1" -v seed="$2" -v year="$(date +%Y)" -v month="$(date +%-m)" 'BEGIN {
    srand(seed); split("sun mon tue wed thu fri sat", days, " ")
    for (i = 0; i < lines; i++) {
      m = (rand() < 0.33) ? month : 1 + int(rand() * 12); d = 1 + int(rand() * 28); h = int(rand() * 23)
      f = int(rand() * 9); w = days[1 + int(rand() * 7)]
      if (f == 0) date = sprintf("%04d/%02d/%02d", year, m, d)
      else if (f == 1) date = sprintf("%04d/%02d/%02d@%02d:15", year, m, d, h)
      else if (f == 2) date = sprintf("%04d/%02d/%02d@%02d:00-%02d:30", year, m, d, h, h + 1)
      else if (f == 3) date = sprintf("%02d/%02d", m, d)
      else if (f == 4) date = sprintf("**/%02d@%02d:00", d, h)
      else if (f == 5) date = sprintf("%02d/%02d@%02d:00-%02d:00", m, d, h, h + 1)
      else if (f == 6) date = w
      else if (f == 7) date = sprintf("%s@%02d:45", w, h)
      else date = sprintf("#%s@%02d:00-%02d:10", w, h, h + 1)
      printf "%s,entry %d of file %d\r\n", date, i, seed
    }
  }'
}

mkdir -p "$work/one" "$work/three"
generate 100000 1 >"$work/three/QX3YOTEI.CFG"
generate 100000 2 >"$work/three/work.dat"
generate 100000 3 >"$work/three/family.dat"
cat "$work/three/QX3YOTEI.CFG" "$work/three/work.dat" "$work/three/family.dat" >"$work/one/QX3YOTEI.CFG"
printf 'work,file:work.dat\r\nfamily,file:family.dat\r\n' >"$work/three/QX3_CALS.CFG"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
start_ms() { awk '/^start to drawn screen:/ { print $5 }' "$1"; }
# The launcher's idle CPU (median us/s) and its ratio to the bare C clock measured beside it.
idle_cpu() { awk '/^idle CPU, us\/s \(median\)/ { print $5 " us/s, " $7 " the C clock" }' "$1"; }

# Taking turns, so that the machine's other load falls on both alike.
for run in $(seq "$runs"); do
  for home in one three; do
    "$repo/bench/measure_launcher.sh" "$bin" 1 "$work/$home" >"$work/$home.$run"
    start_ms "$work/$home.$run" >>"$work/$home.starts"
  done
done
one="$(median <"$work/one.starts")"
three="$(median <"$work/three.starts")"
for home in one three; do "$repo/bench/measure_launcher.sh" "$bin" "$idle_seconds" "$work/$home" >"$work/$home.idle"; done

printf '%-52s %10s\n' "" "median"
printf '%-52s %8.1fms\n' "start, one schedule of 300k lines" "$one"
printf '%-52s %8.1fms\n' "start, the schedule and two calendars of 100k lines" "$three"
awk -v a="$three" -v b="$one" 'BEGIN { printf "%-52s %9.2fx  target at most 1.2x\n", "ratio", a / b }'
printf '%-52s %s\n' "idle CPU, one schedule (median)" "$(idle_cpu "$work/one.idle")"
printf '%-52s %s\n' "idle CPU, the schedule and two calendars (median)" "$(idle_cpu "$work/three.idle")"
echo "starts: $runs each, taking turns; idle: $idle_seconds s each; the full report of each idle run follows"
for home in one three; do echo "--- $home"; cat "$work/$home.idle"; done
