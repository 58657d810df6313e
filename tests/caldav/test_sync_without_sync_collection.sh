#!/bin/bash
# planedt --sync with a server that offers no sync-collection (Radicale behind a proxy that hides
# it): the events are listed by a calendar-query, and the sync goes both ways as with one.
set -u
bin="$1"
work="$(mktemp -d)"
source "$(dirname "$0")/sync_checks.sh"
source "$(dirname "$0")/radicale.sh"
echo no-sync >"$work/mode"
python3 "$(dirname "$0")/fault_proxy.py" "$work/port" "$server" "$work/mode" "$work/requests" &
proxy_pid=$!
trap 'kill "$proxy_pid" 2>/dev/null; stop_radicale; rm -rf "$work"' EXIT
for tries in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.1; done
proxied="http://127.0.0.1:$(cat "$work/port")/$user/calendar/"
schedule="$work/yotei.dat"

sync() {
  HOME="$home" "$bin/planedt" --sync "$proxied" "$schedule" 2>"$work/err"
  status=$?
}

printf '2099/01/05,dentist\r\nmon,rubbish\r\n' >"$schedule"
sync
expect_summary "up 2, down 0, deleted 0, conflicts 0" "first sync"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\nUID:phone-1\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:from the phone\r\nDTSTART;VALUE=DATE:20990210\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' >"$work/event.ics"
dav put "${calendar}phone-1.ics" "$work/event.ics"
printf '2099/01/05,dentist\r\n' >"$schedule.new" && mv "$schedule.new" "$schedule"
sync
expect_summary "up 0, down 1, deleted 1, conflicts 0" "both ways"
grep -qx $'2099/02/10,from the phone\r' "$schedule" || fail "both ways: the phone's event did not come down"
[[ "$(dav summaries "$calendar")" == $'dentist\nfrom the phone' ]] || fail "both ways: the server differs"
sync
expect_summary "up 0, down 0, deleted 0, conflicts 0" "nothing new"
grep -q "^REPORT sync-collection" "$work/requests" && fail "a sync-collection was asked of a server without it"
grep -q "^REPORT calendar-query" "$work/requests" || fail "no calendar-query was sent"
grep -qx $'token\t' "$work/yotei.dav" || fail "a sync-token was recorded"

end_checks "sync without sync-collection"
