#!/usr/bin/env bash
# Measures planedt --sync against vdirsyncer syncing the same events to the same Radicale in the
# same run, as ratios: with EVENTS events on both sides (default 10,000), a sync with nothing new
# and one with 10 changes on each side, and planedt's sync with nothing new from no sync-token (the
# listing of every ETag that a server refusing tokens gets) and by a calendar-query (a server without
# sync-collection, through the tests' proxy that hides it); then the first sync of FIRST events
# (default 1,000) into an empty calendar, which the server bounds (Radicale checks each new event
# against the whole collection). Beside them one PROPFIND of the collection's ETags (curl), the floor
# of a sync with nothing new, and planedt-sync's peak memory (/usr/bin/time -f %M), with its part
# above a sync of an empty schedule with an empty calendar per event. The calendars of EVENTS
# events are filled in Radicale's store directly and each side's first sync with them matches
# what it has, so that setting up is not a first sync of thousands.
# Usage: bench/measure_sync.sh [BIN_DIR] [EVENTS] [FIRST]   (default: build/bin, 10000, 1000); RUNS runs (3)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$(cd "${1:-$repo/build/bin}" && pwd)"
events="${2:-10000}"
first="${3:-1000}"
command -v vdirsyncer >/dev/null || { echo "needs vdirsyncer (Debian package vdirsyncer)" >&2; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/sync-measure.XXXXXX")"
source "$repo/bench/timed_runs.sh"
set +e
source "$repo/tests/caldav/radicale.sh"   # a Radicale of this run's own; sets the trap that ends it
set -e
export LC_ALL=C.UTF-8 TZ=JST-9 DAV_USER="$user" DAV_PASSWORD="$password"
store="$radicale_dir/collections/collection-root/$user"

# events N SCHEDULE VDIR [STORE]: N events as schedule lines here, as one .ics file each for
# vdirsyncer, and (with STORE) as the same files in a calendar's folder of Radicale's store.
events() {
  python3 - "$@" <<'PY'
import os
import sys
n, schedule, vdir, store = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4:]
os.makedirs(vdir, exist_ok=True)
with open(schedule, "wb") as f:
    for i in range(n):
        y, m, d = 2090 + i // 336, 1 + i // 28 % 12, 1 + i % 28
        f.write(f"{y:04d}/{m:02d}/{d:02d},Meeting {i} with the team\r\n".encode())
        event = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VEVENT\r\n"
                 f"UID:bench-{i:06d}\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:{y:04d}{m:02d}{d:02d}\r\n"
                 f"SUMMARY:Meeting {i} with the team\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        for folder in [vdir] + store:
            with open(f"{folder}/bench-{i:06d}.ics", "w", newline="") as e:
                e.write(event)
PY
}
vdirsyncer_config() {   # vdirsyncer_config CALENDAR_URL VDIR: its configuration, in $work/vdirsyncer.conf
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
path = "$2/"
fileext = ".ics"
[storage bench_remote]
type = "caldav"
url = "$1"
username = "$user"
password = "$password"
CONF
  rm -rf "$work/vdir-status"
  vdirsyncer -c "$work/vdirsyncer.conf" discover </dev/null >/dev/null 2>&1 || true
}

schedule="$work/yotei.dat"
vdir="$work/vdir"
ours="$server/$user/planedt/"
theirs="$server/$user/vdirsyncer/"
dav mkcalendar "$ours"
dav mkcalendar "$theirs"
events "$events" "$schedule" "$vdir" "$store/planedt" "$store/vdirsyncer"
vdirsyncer_config "$theirs" "$vdir"
planedt_sync=(env HOME="$home" "$bin/planedt" --sync "$ours" "$schedule")
vdir_sync=(vdirsyncer -c "$work/vdirsyncer.conf" sync)
# The first syncs with what is there already: nothing goes up, nothing comes down.
"${planedt_sync[@]}" 2>"$work/err" || { cat "$work/err"; exit 1; }
grep -q "up 0, down 0, deleted 0, conflicts 0" "$work/err" || { echo "planedt's first sync did not match: $(cat "$work/err")"; exit 1; }
"${vdir_sync[@]}" >/dev/null 2>&1

propfind=(curl -sf --netrc-file "$home/.netrc" -X PROPFIND -H "Depth: 1" -H "Content-Type: application/xml"
  --data '<?xml version="1.0"?><D:propfind xmlns:D="DAV:"><D:prop><D:getetag/></D:prop></D:propfind>' "$ours" -o /dev/null)
# Ten changes each side: ten lines changed here (ten files for vdirsyncer), ten events changed there.
round=0
change_ours() {
  round=$((round + 1))
  sed -i "1,10s/ with the team\(, moved [0-9]*\)\?/ with the team, moved $round/" "$schedule"
  python3 "$repo/bench/change_events.py" "$ours" 10 "$round"
}
change_theirs() {
  round=$((round + 1))
  for i in $(seq -f %06g 0 9); do
    sed -i "s/^SUMMARY:\(Meeting [0-9]* with the team\)\(, moved [0-9]*\)\?/SUMMARY:\1, moved $round/" "$vdir/bench-$i.ics"
  done
  python3 "$repo/bench/change_events.py" "$theirs" 10 "$round"
}
no_token='sed -i "s/^token\t.*/token\t/" "$work/yotei.dav"'

mkdir "$work/empty"
: >"$work/empty/yotei.dat"
dav mkcalendar "$server/$user/empty/"
read -r _ empty_kb < <(timed "" env HOME="$home" "$bin/planedt" --sync "$server/$user/empty/" "$work/empty/yotei.dat")
printf '%-8s %-28s %10s %10s %8s %10s %10s\n' events case planedt vdirsyncer ratio peak "kB/event"
row() {   # row EVENTS CASE PLANEDT_MS PLANEDT_KB VDIRSYNCER_MS
  awk -v n="$1" -v c="$2" -v m="$3" -v k="$4" -v v="$5" -v s="$empty_kb" \
    'BEGIN { printf "%-8d %-28s %8.0fms %10s %8s %8.1fMB %10.2f\n", n, c, m, (v == "" ? "-" : sprintf("%.0fms", v)),
             (v == "" ? "-" : sprintf("%.2fx", m / v)), k / 1024, (k - s) / n }'
}
read -r ms kb < <(timed "" "${planedt_sync[@]}")
read -r vms _ < <(timed "" "${vdir_sync[@]}")
row "$events" "nothing new" "$ms" "$kb" "$vms"
nothing_new_ms="$ms"
read -r ms kb < <(timed "change_ours" "${planedt_sync[@]}")
grep -q "up 10, down 10, deleted 10, conflicts 0" "$work/err" || echo "planedt's sync of the changes said: $(cat "$work/err")" >&2
read -r vms _ < <(timed "change_theirs" "${vdir_sync[@]}")
row "$events" "10 changes each side" "$ms" "$kb" "$vms"
read -r ms kb < <(timed "$no_token" "${planedt_sync[@]}")
row "$events" "nothing new, no sync-token" "$ms" "$kb" ""
no_token_ms="$ms"
# A server without sync-collection: the same calendar behind the tests' proxy that hides it, with a
# schedule and records of their own, first matched (not timed).
mkdir "$work/hidden"
cp "$schedule" "$work/hidden/yotei.dat"
echo no-sync >"$work/proxy.mode"
python3 "$repo/tests/caldav/fault_proxy.py" "$work/proxy.port" "$server" "$work/proxy.mode" /dev/null &
proxy_pid=$!
trap 'kill "$proxy_pid" 2>/dev/null; stop_radicale; rm -rf "$work"' EXIT
for tries in $(seq 100); do [[ -s "$work/proxy.port" ]] && break; sleep 0.1; done
hidden_sync=(env HOME="$home" "$bin/planedt" --sync "http://127.0.0.1:$(cat "$work/proxy.port")/$user/planedt/" "$work/hidden/yotei.dat")
"${hidden_sync[@]}" 2>"$work/err" || { cat "$work/err"; exit 1; }
read -r ms kb < <(timed "" "${hidden_sync[@]}")
row "$events" "nothing new, calendar-query" "$ms" "$kb" ""
query_ms="$ms"
read -r pms _ < <(timed "" "${propfind[@]}")
awk -v p="$pms" -v a="$nothing_new_ms" -v b="$no_token_ms" -v q="$query_ms" -v n="$events" \
  'BEGIN { printf "%-8d one PROPFIND of the ETags %.0fms; nothing new %.2fx of it, from no sync-token %.2fx, by calendar-query %.2fx\n",
           n, p, a / p, b / p, q / p }'

# The first sync into an empty calendar, of a schedule and a folder of FIRST events.
events "$first" "$work/schedule.first" "$work/vdir.first"
first_ours='dav delete "$ours" >/dev/null; dav mkcalendar "$ours"; cp "$work/schedule.first" "$schedule"; rm -f "$work/yotei.dav" "$work/yotei.uid"'
first_theirs='dav delete "$theirs" >/dev/null; dav mkcalendar "$theirs"; rm -rf "$vdir"; cp -r "$work/vdir.first" "$vdir"; vdirsyncer_config "$theirs" "$vdir"'
read -r ms kb < <(timed "$first_ours" "${planedt_sync[@]}")
read -r vms _ < <(timed "$first_theirs" "${vdir_sync[@]}")
row "$first" "first sync" "$ms" "$kb" "$vms"
