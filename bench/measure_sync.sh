#!/usr/bin/env bash
# Measures planedt --sync against vdirsyncer syncing the same events to the same Radicale in the
# same run, as ratios: the first sync of EVENTS events into an empty calendar, a sync with nothing
# new, one with 10 changes on each side, and planedt's sync with nothing new from no sync-token
# (the listing of every ETag a server that refuses tokens gets). Beside them one PROPFIND of the
# collection's ETags (curl), the floor of a sync with nothing new, and planedt-sync's peak memory
# (/usr/bin/time -f %M) with its part above planedt's own start per event.
# Usage: bench/measure_sync.sh [BIN_DIR] [EVENTS]   (default: build/bin, 10000); RUNS runs each (3)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$(cd "${1:-$repo/build/bin}" && pwd)"
events="${2:-10000}"
command -v vdirsyncer >/dev/null || { echo "needs vdirsyncer (Debian package vdirsyncer)" >&2; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/sync-measure.XXXXXX")"
source "$repo/bench/timed_runs.sh"
set +e
source "$repo/tests/caldav/radicale.sh"   # a Radicale of this run's own; sets the trap that ends it
set -e
export LC_ALL=C.UTF-8 TZ=JST-9

ours="$server/$user/planedt/"
theirs="$server/$user/vdirsyncer/"
schedule="$work/yotei.dat"
vdir="$work/vdir"
fresh_calendar() { dav delete "$1" >/dev/null 2>&1 || true; dav mkcalendar "$1"; }

# The same events both ways: schedule lines here, one .ics file each for vdirsyncer.
python3 - "$events" "$schedule" "$vdir" <<'PY'
import os
import sys
n, schedule, vdir = int(sys.argv[1]), sys.argv[2], sys.argv[3]
os.makedirs(vdir)
with open(schedule, "wb") as f:
    for i in range(n):
        y, m, d = 2090 + i // 336, 1 + i // 28 % 12, 1 + i % 28
        f.write(f"{y:04d}/{m:02d}/{d:02d},Meeting {i} with the team\r\n".encode())
        with open(f"{vdir}/bench-{i:06d}.ics", "w", newline="") as e:
            e.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VEVENT\r\n"
                    f"UID:bench-{i:06d}\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:{y:04d}{m:02d}{d:02d}\r\n"
                    f"SUMMARY:Meeting {i} with the team\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
PY
cp "$schedule" "$work/schedule.first"
cp -r "$vdir" "$work/vdir.first"
cat >"$work/vdirsyncer.conf" <<CONF
[general]
status_path = "$work/vdir-status/"
[pair bench]
a = "bench_local"
b = "bench_remote"
collections = null
conflict_resolution = "a wins"
[storage bench_local]
type = "filesystem"
path = "$vdir/"
fileext = ".ics"
[storage bench_remote]
type = "caldav"
url = "$theirs"
username = "$user"
password = "$password"
CONF
planedt_sync=(env HOME="$home" "$bin/planedt" --sync "$ours" "$schedule")
vdir_sync=(vdirsyncer -c "$work/vdirsyncer.conf" sync)
propfind=(curl -sf --netrc-file "$home/.netrc" -X PROPFIND -H "Depth: 1" -H "Content-Type: application/xml"
  --data '<?xml version="1.0"?><D:propfind xmlns:D="DAV:"><D:prop><D:getetag/></D:prop></D:propfind>' "$ours" -o /dev/null)
first_ours='fresh_calendar "$ours"; cp "$work/schedule.first" "$schedule"; rm -f "$work/yotei.dav" "$work/yotei.uid"'
first_theirs='fresh_calendar "$theirs"; rm -rf "$vdir" "$work/vdir-status"; cp -r "$work/vdir.first" "$vdir"; vdirsyncer -c "$work/vdirsyncer.conf" discover </dev/null >/dev/null 2>&1 || true'
# Ten changes each side: ten lines changed here (ten files for vdirsyncer), ten events changed there.
round=0
change_ours() {
  round=$((round + 1))
  sed -i "1,10s/ with the team/ moved $round/" "$schedule"
  python3 "$repo/bench/change_events.py" "$ours" 10 "$round"
}
change_theirs() {
  for i in $(seq -f %06g 0 9); do sed -i "s/^SUMMARY:Meeting \([0-9]*\).*/SUMMARY:Meeting \1 moved $round/" "$vdir/bench-$i.ics"; done
  python3 "$repo/bench/change_events.py" "$theirs" 10 "$round"
}
no_token='sed -i "s/^token\t.*/token\t/" "$work/yotei.dav"'
export DAV_USER="$user" DAV_PASSWORD="$password"

read -r start_ms start_kb < <(timed "" "$bin/planedt" --version)
printf '%-8s %-28s %10s %10s %8s %10s %10s\n' events case planedt vdirsyncer ratio peak "kB/event"
row() {   # row CASE PLANEDT_MS PLANEDT_KB VDIRSYNCER_MS
  awk -v n="$events" -v c="$1" -v m="$2" -v k="$3" -v v="$4" -v s="$start_kb" \
    'BEGIN { printf "%-8d %-28s %8.0fms %8sms %8s %8.1fMB %10.2f\n", n, c, m, (v == "" ? "-" : sprintf("%.0f", v)),
             (v == "" ? "-" : sprintf("%.2fx", m / v)), k / 1024, (k - s) / n }'
}
read -r ms kb < <(timed "$first_ours" "${planedt_sync[@]}")
read -r vms _ < <(timed "$first_theirs" "${vdir_sync[@]}")
row "first sync" "$ms" "$kb" "$vms"
read -r ms kb < <(timed "" "${planedt_sync[@]}")
read -r vms _ < <(timed "" "${vdir_sync[@]}")
row "nothing new" "$ms" "$kb" "$vms"
nothing_new_ms="$ms"
read -r ms kb < <(timed "change_ours" "${planedt_sync[@]}")
read -r vms _ < <(timed "change_theirs" "${vdir_sync[@]}")
row "10 changes each side" "$ms" "$kb" "$vms"
read -r ms kb < <(timed "$no_token" "${planedt_sync[@]}")
row "nothing new, no sync-token" "$ms" "$kb" ""
no_token_ms="$ms"
read -r pms _ < <(timed "" "${propfind[@]}")
awk -v p="$pms" -v a="$nothing_new_ms" -v b="$no_token_ms" \
  'BEGIN { printf "one PROPFIND of the ETags %.0fms: nothing new %.2fx, nothing new without a sync-token %.2fx\n", p, a / p, b / p }'
