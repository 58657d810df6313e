#!/usr/bin/env bash
# Measures planedt --import-ics FILE.ics SCHEDULE run again on the schedule its first import
# made (every event already there, the import record beside it), against `LC_ALL=C sort -s` of
# the same .ics file in the same run: the time (median of RUNS runs, default 3), its ratio to
# sort -s, and the peak memory (/usr/bin/time -f %M) with its part above planedt's own at its start
# (`planedt --version`) to the schedule's size. The first import is shown for comparison.
# The file: EVENTS events (default 10,000 and 100,000), single, timed in a zone of the file's
# own, in UTC or all day, about 170 bytes each.
# Usage: bench/measure_reimport.sh [BIN_DIR] [EVENTS...]   (default: build/bin, 10000 100000)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$(cd "${1:-$repo/build/bin}" && pwd)"
shift || true
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(10000 100000)
work="$(mktemp -d "${TMPDIR:-/tmp}/reimport-measure.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 TZ=JST-9

source "$repo/bench/timed_runs.sh"

generate() {
  python3 - "$1" <<'PY'
import sys
n = int(sys.argv[1])
out = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//bench//reimport//EN",
       "BEGIN:VTIMEZONE", "TZID:Asia/Tokyo", "BEGIN:STANDARD", "DTSTART:19700101T000000",
       "TZOFFSETFROM:+0900", "TZOFFSETTO:+0900", "TZNAME:JST", "END:STANDARD", "END:VTIMEZONE"]
for i in range(n):
    year, day = 2020 + i % 8, 1 + i % 28
    month = 1 + (i // 28) % 12
    date = f"{year:04d}{month:02d}{day:02d}"
    out += ["BEGIN:VEVENT", f"UID:bench-{i:07d}@example.org", "DTSTAMP:20260101T000000Z"]
    if i % 3 == 0:
        out += [f"DTSTART;TZID=Asia/Tokyo:{date}T{9 + i % 9:02d}0000", f"DTEND;TZID=Asia/Tokyo:{date}T{10 + i % 9:02d}3000"]
    elif i % 3 == 1:
        out += [f"DTSTART:{date}T0{i % 10}1500Z"]
    else:
        out += [f"DTSTART;VALUE=DATE:{date}"]
    out += [f"SUMMARY:Meeting {i} with the team\\, room {i % 40}", "END:VEVENT"]
out.append("END:VCALENDAR")
sys.stdout.write("\r\n".join(out) + "\r\n")
PY
}

printf '%-8s %-14s %10s %9s %10s %11s\n' events operation time "/sort -s" peak "less start"
for events in "${sizes[@]}"; do
  ics="$work/calendar.ics"
  generate "$events" >"$ics"
  read -r sort_ms sort_kb < <(timed "" env LC_ALL=C sort -s "$ics" -o "$work/sorted")
  schedule_bytes=1
  row() { awk -v n="$events" -v o="$1" -v m="$2" -v k="$3" -v g="$sort_ms" -v s="${4:-}" -v b="$schedule_bytes" \
    'BEGIN { printf "%-8d %-14s %8.0fms %8.2fx %8.1fMB", n, o, m, m / g, k / 1024
             if (s != "") printf " %10.2fx", (k - s) * 1024 / b
             printf "\n" }'; }
  row "sort -s" "$sort_ms" "$sort_kb"
  read -r ms start_kb < <(timed "" "$bin/planedt" --version)
  row "planedt start" "$ms" "$start_kb"
  read -r ms kb < <(timed 'rm -f "$work"/first* "$work/yotei.uid"; : >"$work/first.dat"' "$bin/planedt" --import-ics "$ics" "$work/first.dat")
  schedule_bytes=$(stat -c %s "$work/first.dat")
  row import "$ms" "$kb" "$start_kb"
  read -r ms kb < <(timed "" "$bin/planedt" --import-ics "$ics" "$work/first.dat")
  grep -q " 0 entries added" "$work/out" || { echo "re-import added entries: $(cat "$work/out")" >&2; exit 1; }
  row re-import "$ms" "$kb" "$start_kb"
done
echo "less start: the peak less planedt's at its start, to the size of the schedule the import made"
echo "($(du -h "$work/calendar.ics" | cut -f1) .ics at ${sizes[-1]} events)"
