#!/bin/bash
# planedt --refresh of subscribed calendars from a web server on the loopback that sends ETags:
# the first fetch converted into cals/NAME.dat, a second one a single request answered 304 that
# leaves the copy as it was, a changed calendar replacing its copy whole, a copy lost fetched
# whole again, a fetch that fails (404, not iCalendar, the server down) named with exit status 1
# and its last copy kept, each calendar's lines and records apart, and the editor refusing them.
set -u
bin="$1"
work="$(mktemp -d)"
server_pid=""
trap '[[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/sync_checks.sh"
home="$work/home/"
cals="$work/home/cals"
mkdir -p "$home" "$work/site" "$work/user"
shown() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'; }
# calendar_file FILE SUMMARY DATE...: an .ics of all-day events, one a date.
calendar_file() {
  local file="$1" summary="$2" n=0
  shift 2
  {
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//site//EN\r\n'
    for date in "$@"; do
      printf 'BEGIN:VEVENT\r\nUID:%s-%d@site\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:%s\r\nDTSTART;VALUE=DATE:%s\r\nEND:VEVENT\r\n' \
        "$summary" $((n++)) "$summary" "$date"
    done
    printf 'END:VCALENDAR\r\n'
  } >"$file"
}
start_server() {
  rm -f "$work/port"
  python3 "$(dirname "$0")/ics_server.py" "$work/port" "$work/site" "$work/requests" &
  server_pid=$!
  for tries in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.1; done
  site="http://127.0.0.1:$(cat "$work/port")"
}
# list LINE...: QX3_CALS.CFG of these lines, in Shift-JIS with CR LF.
list() { printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP932 >"$home/QX3_CALS.CFG"; }
refresh() {
  : >"$work/requests"
  QX_HOME="$home" HOME="$work/user" "$bin/planedt" --refresh "$@" >"$work/out" 2>"$work/err"
  status=$?
}
expect_copy() {   # expect_copy NAME WHAT < the copy's lines (UTF-8)
  diff -u - <(shown "$cals/$1.dat") || fail "$2: cals/$1.dat differs"
}

start_server
calendar_file "$work/site/family.ics" "家族の夕食" 20990105 20990106
calendar_file "$home/school.ics" "運動会" 20990301
list "; the family's calendar on the web, the school's as a file" "family,ics:$site/family.ics" "school,ics:school.ics"

# The first refresh: each calendar converted into a copy of its own, nothing of one in another.
refresh
[[ "$status" == 0 ]] || { fail "first refresh: exit status $status"; cat "$work/err"; }
expect_copy family "first refresh" <<'TXT'
2099/01/05,家族の夕食
2099/01/06,家族の夕食
TXT
expect_copy school "first refresh" <<'TXT'
2099/03/01,運動会
TXT
[[ "$(grep -c '^/family.ics 200 - -$' "$work/requests")" == 1 ]] || { fail "first refresh: not one plain GET"; cat "$work/requests"; }
[[ -e "$cals/family.etg" && ! -e "$cals/school.etg" ]] || fail "first refresh: the validators are not the family's alone"
[[ ! -e "$cals/yotei.uid" && ! -e "$cals/yotei.etg" ]] || fail "first refresh: a record shared by the calendars was made"
cp "$cals/family.dat" "$work/family.before"
touch -d '2000-01-01' "$cals/family.dat"
stamp="$(stat -c %Y:%i "$cals/family.dat")"

# Unchanged on the site: one request, answered 304, and the copy not touched at all.
refresh --quiet
[[ "$status" == 0 ]] || { fail "unchanged: exit status $status"; cat "$work/err"; }
[[ ! -s "$work/err" ]] || { fail "unchanged: --quiet said something"; cat "$work/err"; }
[[ "$(wc -l <"$work/requests")" == 1 ]] || { fail "unchanged: not one request"; cat "$work/requests"; }
etag="\"$(sha1sum "$work/site/family.ics" | cut -d' ' -f1)\""
grep -q "^/family.ics 304 $etag [A-Z][a-z][a-z], " "$work/requests" ||
  { fail "unchanged: not asked with its ETag and date, or not 304"; cat "$work/requests"; }
[[ "$(stat -c %Y:%i "$cals/family.dat")" == "$stamp" ]] || fail "unchanged: the copy was rewritten"

# Changed on the site: the copy is the new calendar, the old entries gone with it.
calendar_file "$work/site/family.ics" "旅行" 20990801
refresh
[[ "$status" == 0 ]] || { fail "changed: exit status $status"; cat "$work/err"; }
grep -q "^/family.ics 200 \"" "$work/requests" || { fail "changed: not fetched again"; cat "$work/requests"; }
expect_copy family "changed" <<'TXT'
2099/08/01,旅行
TXT
grep -q '^planedt: family: .*cals/family.dat updated$' "$work/err" || { fail "changed: not told"; cat "$work/err"; }
cp "$cals/family.dat" "$work/family.before"

# A copy lost: fetched whole, without the validators of a copy that is gone.
rm "$cals/family.dat"
refresh
grep -q '^/family.ics 200 - -$' "$work/requests" || { fail "copy lost: not fetched whole"; cat "$work/requests"; }
cmp -s "$cals/family.dat" "$work/family.before" || fail "copy lost: not made again"

# Fetches that fail: each named on standard error, exit status 1, every last copy kept, and the
# calendars that could be fetched fetched all the same.
printf 'no calendar here\r\n' >"$work/site/page.ics"
list "family,ics:$site/family.ics" "gone,ics:$site/gone.ics" "page,ics:$site/page.ics" "school,ics:school.ics"
calendar_file "$home/school.ics" "遠足" 20990401
refresh --quiet
[[ "$status" == 1 ]] || fail "failed fetches: exit status $status, wanted 1"
grep -q "^planedt: gone: cannot refresh $site/gone.ics: unexpected answer from the server (.*HTTP 404).*not there yet$" "$work/err" ||
  { fail "failed fetches: the 404 is not named"; cat "$work/err"; }
grep -q "^planedt: page: cannot refresh $site/page.ics: it is not an iCalendar file" "$work/err" ||
  { fail "failed fetches: the page is not named"; cat "$work/err"; }
[[ "$(wc -l <"$work/err")" == 2 ]] || { fail "failed fetches: not one line each"; cat "$work/err"; }
[[ ! -e "$cals/gone.dat" && ! -e "$cals/page.dat" ]] || fail "failed fetches: a copy was made of nothing"
cmp -s "$cals/family.dat" "$work/family.before" || fail "failed fetches: the family's copy changed"
expect_copy school "beside failed fetches" <<'TXT'
2099/04/01,遠足
TXT
# Each failure marked beside its copy for the launcher's line 25, no other calendar's.
grep -q "HTTP 404" "$cals/gone.err" && grep -q "not an iCalendar" "$cals/page.err" ||
  fail "failed fetches: not marked for the launcher"
[[ ! -e "$cals/family.err" && ! -e "$cals/school.err" ]] || fail "failed fetches: a calendar fetched is marked"

# The server down: the failure named, the last copy kept as it was.
kill "$server_pid"
wait "$server_pid" 2>/dev/null
server_pid=""
list "family,ics:$site/family.ics"
refresh
[[ "$status" == 1 ]] || fail "server down: exit status $status, wanted 1"
grep -q "^planedt: family: cannot refresh $site/family.ics: the server cannot be reached .*cals/family.dat is kept as it was$" "$work/err" ||
  { fail "server down: not named"; cat "$work/err"; }
cmp -s "$cals/family.dat" "$work/family.before" || fail "server down: the last copy was not kept"
grep -q "the server cannot be reached" "$cals/family.err" || fail "server down: not marked for the launcher"

# The server back (at another port): fetched, and the mark taken away.
start_server
list "family,ics:$site/family.ics"
refresh
[[ "$status" == 0 && ! -e "$cals/family.err" ]] || { fail "server back: status $status, or still marked"; cat "$work/err"; }

# A subscription is not edited: the editor refuses it before it takes the terminal.
QX_HOME="$home" "$bin/planedt" --calendar family </dev/null >"$work/out" 2>"$work/err"
status=$?
[[ "$status" == 2 ]] || fail "edit a subscription: exit status $status, wanted 2"
grep -q "^planedt: the calendar family is a subscription" "$work/err" || { fail "edit a subscription: not said"; cat "$work/err"; }
QX_HOME="$home" "$bin/planedt" --calendar nobody </dev/null >"$work/out" 2>"$work/err"
[[ "$?" == 2 ]] && grep -q "^planedt: no calendar nobody in " "$work/err" || fail "edit a calendar not listed: not refused"
cmp -s "$cals/family.dat" "$work/family.before" || fail "edit refused: the copy changed"

# Usage: no operand, no other mode beside it.
refresh extra
[[ "$status" == 2 ]] || fail "an operand: exit status $status, wanted 2"
refresh --agenda
[[ "$status" == 2 ]] || fail "with --agenda: exit status $status, wanted 2"

end_checks "refresh of subscriptions"
