#!/bin/bash
# planedt --sync with servers whose sync tokens cannot be trusted (Radicale behind a proxy that
# hides sync-collection, refuses a token or every sync-collection, pages its answers, or escapes the
# hrefs of its multiget answers otherwise than those of its listings): the same
# story on each, a first sync, nothing new, events new, changed and deleted there, then nothing new
# again and a sync after a lost yotei.dav. Nothing new moves no event's data; a change moves only
# the changed events' data (calendar-multiget); nothing is lost or doubled.
set -u
bin="$1"
work="$(mktemp -d)"
source "$(dirname "$0")/sync_checks.sh"
source "$(dirname "$0")/radicale.sh"
proxy_pid=""
trap '[[ -n "$proxy_pid" ]] && kill "$proxy_pid" 2>/dev/null; stop_radicale; rm -rf "$work"' EXIT

# start_proxy MODE: the proxy in front of a calendar of its own, at $proxied; its log in $log.
start_proxy() {
  local name="${1//[^a-z0-9]/-}"
  dav mkcalendar "$server/$user/$name/" || fail "$1: cannot make its calendar"
  direct="$server/$user/$name/"
  log="$work/$name.log"
  rm -f "$work/port"
  printf '%s\n' "${1/#hide/no-sync}" >"$work/mode"
  python3 "$(dirname "$0")/fault_proxy.py" "$work/port" "$server" "$work/mode" "$log" &
  proxy_pid=$!
  for tries in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.1; done
  proxied="http://127.0.0.1:$(cat "$work/port")/$user/$name/"
  schedule="$work/$name/yotei.dat"
  mkdir -p "$work/$name"
}
stop_proxy() {
  kill "$proxy_pid" 2>/dev/null
  wait "$proxy_pid" 2>/dev/null
  proxy_pid=""
}
# sync: one sync through the proxy; $requests holds the proxy's log of that sync alone, without
# the answers that asked for the password.
sync() {
  : >"$log"
  HOME="$home" "$bin/planedt" --sync "$proxied" "$schedule" 2>"$work/err"
  status=$?
  requests="$(grep -v '^[A-Z]* [a-z-]* 401 ' "$log")"
}
count() { grep -c -- "$1" <<<"$requests"; }
# event UID SUMMARY DATE: an all-day event as a phone would make it, into $work/event.ics.
event() {
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:%s\r\nDTSTART;VALUE=DATE:%s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    "$1" "$2" "$3" >"$work/event.ics"
}
expect_schedule() {   # expect_schedule WHAT < the schedule's lines, sorted
  diff -u <(cat) <(tr -d '\r' <"$schedule" | sort) || fail "$1: the schedule differs"
}
expect_server() {   # expect_server WHAT < the server's SUMMARYs, sorted
  diff -u <(cat) <(dav summaries "$direct") || fail "$1: the server differs"
}
expect_no_data() {   # expect_no_data WHAT: no request of the last sync asked for or moved an event's data
  [[ "$(count ' data$')" == 0 && "$(count calendar-multiget)" == 0 ]] || fail "$1: events moved: $requests"
}

# The schedule once the changes there came down, and after a lost yotei.dav as well.
changed_there='2099/01/05,dentist
2099/01/06,late dinner
2099/02/01,phone 1
2099/02/02,phone 2
2099/02/03,phone 3'
for mode in hide refuse refuse-all page:2 escaped; do
  start_proxy "$mode"
  printf '2099/01/05,dentist\r\n2099/01/06,dinner\r\n2099/01/07,concert\r\n' >"$schedule"
  sync
  expect_summary "up 3, down 0, deleted 0, conflicts 0" "$mode: first sync"

  sync
  expect_summary "up 0, down 0, deleted 0, conflicts 0" "$mode: nothing new"
  expect_no_data "$mode: nothing new"
  # The server asked for the password once; the later requests carry it without a 401 first.
  [[ "$(grep -c '^[A-Z]* [a-z-]* 401 ' "$log")" == 1 ]] || fail "$mode: nothing new: a 401 for every request: $(cat "$log")"

  # Three new there, one changed there (a SUMMARY of ours), one deleted there.
  for n in 1 2 3; do
    event "phone-$n" "phone $n" "2099020$n"
    dav put "${direct}phone-$n.ics" "$work/event.ics"
  done
  dinner="$server$(dav href-of "$direct" dinner)"
  dav get "$dinner" | sed 's/^SUMMARY:dinner$/SUMMARY:late dinner/' | sed 's/$/\r/' >"$work/changed.ics"
  dav put "$dinner" "$work/changed.ics"
  dav delete "$server$(dav href-of "$direct" concert)"
  sync
  expect_summary "up 0, down 4, deleted 1, conflicts 0" "$mode: changed there"
  [[ "$(awk '$2 == "calendar-multiget" { n += $4 } END { print n + 0 }' <<<"$requests")" == 4 ]] ||
    fail "$mode: changed there: not only the four changed events were fetched: $requests"
  expect_schedule "$mode: changed there" <<<"$changed_there"

  sync
  expect_summary "up 0, down 0, deleted 0, conflicts 0" "$mode: nothing new again"
  expect_no_data "$mode: nothing new again"

  rm "$work/${mode//[^a-z0-9]/-}/yotei.dav"
  sync
  expect_summary "up 0, down 0, deleted 0, conflicts 0" "$mode: yotei.dav lost"
  expect_server "$mode: yotei.dav lost" <<'TXT'
dentist
late dinner
phone 1
phone 2
phone 3
TXT
  expect_schedule "$mode: yotei.dav lost" <<<"$changed_there"

  token="$(grep $'^token\t' "$(dirname "$schedule")/yotei.dav" | cut -f2)"
  case "$mode" in
    hide)
      [[ "$(count sync-collection)" == 0 && "$(count calendar-query)" == 1 ]] || fail "hide: not listed by calendar-query: $requests"
      [[ -z "$token" ]] || fail "hide: a token was recorded" ;;
    refuse)
      # The token refused, every member's ETag is listed from no token, and the new one is kept.
      sync
      [[ "$(count 'sync-collection 403')" == 1 && "$(count 'sync-collection 207')" == 1 ]] ||
        fail "refuse: not listed again from no token: $requests"
      [[ "$token" == http://radicale.org/ns/sync/* ]] || fail "refuse: the server's token was not kept: $token" ;;
    refuse-all)
      [[ "$(count 'sync-collection 403')" == 1 && "$(count 'calendar-query 207')" == 1 ]] ||
        fail "refuse-all: not listed by calendar-query: $requests"
      [[ -z "$token" ]] || fail "refuse-all: a token was recorded" ;;
    page:2)
      # Five members in pages of two: three answers, the last with the server's own token.
      [[ "$(count 'sync-collection 207')" == 3 ]] || fail "page:2: the pages were not followed: $requests"
      [[ "$token" == http://radicale.org/ns/sync/* ]] || fail "page:2: the last page's token was not kept: $token" ;;
  esac
  stop_proxy
done

# A 412 on one request: that event is read again (one multiget of one href) and decided for
# again, with no second listing. Changed there before its DELETE: it comes in beside what is here.
start_proxy moved-delete
printf '2099/03/01,lunch\r\n2099/03/02,walk\r\n' >"$schedule"
sync
expect_summary "up 2, down 0, deleted 0, conflicts 0" "moved-delete: first sync"
printf '2099/03/02,walk\r\n' >"$schedule"
sync
expect_summary "up 0, down 1, deleted 0, conflicts 1" "moved-delete: deleted here, changed there meanwhile"
[[ "$(count 'DELETE  412')" == 1 && "$(count 'calendar-multiget 207 1 data')" == 1 && "$(count sync-collection)" == 1 ]] ||
  fail "moved-delete: not one event read again after the 412: $requests"
expect_server "moved-delete" <<'TXT'
lunch (moved)
walk
TXT
expect_schedule "moved-delete" <<'TXT'
2099/03/01,lunch (moved)
2099/03/02,walk
TXT
stop_proxy

# Put there by another sync just before this one's PUT: taken for the line, not put twice.
start_proxy taken-put
printf '2099/04/01,tennis\r\n2099/04/02,golf\r\n' >"$schedule"
sync
expect_summary "up 1, down 0, deleted 0, conflicts 0" "taken-put: first sync"
[[ "$(count 'PUT  412')" == 1 && "$(count 'calendar-multiget 207 1 data')" == 1 ]] ||
  fail "taken-put: not one event read again after the 412: $requests"
expect_server "taken-put" <<'TXT'
golf
tennis
TXT
sync
expect_summary "up 0, down 0, deleted 0, conflicts 0" "taken-put: nothing new"
stop_proxy

# A server that answers every PUT with a 412: a bounded number of tries, then one line that says so.
start_proxy 412-put
printf '2099/05/01,chess\r\n' >"$schedule"
sync
expect_failure "^planedt: sync failed: the calendar kept changing on the server" "412-put"
[[ "$(count 'PUT  412')" == 4 ]] || fail "412-put: not four tries: $requests"
[[ ! -e "$(dirname "$schedule")/yotei.dav" ]] || fail "412-put: a record was written"
stop_proxy

end_checks "sync with untrusted sync tokens"
