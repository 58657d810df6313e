#!/bin/bash
# planedt --refresh with two CalDAV collections of a real Radicale in the list of calendars: each
# synced both ways into its own cals/NAME.dat with its own record, nothing of one reaching the
# other or the main schedule, and a server down named for each with every copy kept.
set -u
bin="$1"
work="$(mktemp -d)"
source "$(dirname "$0")/sync_checks.sh"
source "$(dirname "$0")/radicale.sh"
qx_home="$work/qx/"
cals="$work/qx/cals"
mkdir -p "$cals"
shown() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'; }
refresh() {
  QX_HOME="$qx_home" HOME="$home" "$bin/planedt" --refresh "$@" >"$work/out" 2>"$work/err"
  status=$?
}
# event UID SUMMARY DTSTART: a timed event as a phone makes it, into $work/event.ics.
event() {
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:%s\r\nDTSTART:%s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    "$1" "$2" "$3" >"$work/event.ics"
}

work_cal="$server/$user/work/"
club_cal="$server/$user/club/"
dav mkcalendar "$work_cal" && dav mkcalendar "$club_cal" || { echo "cannot make the calendars"; exit 1; }
printf 'work,caldav:%s\r\nclub,caldav:%s\r\n' "$work_cal" "$club_cal" >"$qx_home/QX3_CALS.CFG"
printf '2099/01/01,main only\r\n' >"$qx_home/QX3YOTEI.CFG"
cp "$qx_home/QX3YOTEI.CFG" "$work/main.before"
event meeting-1 "work meeting" 20990110T100000
dav put "${work_cal}meeting-1.ics" "$work/event.ics"
# A line written into the club's copy, as planedt --calendar club would.
printf '2099/02/02,club practice\r\n' >"$cals/club.dat"

# The first refresh: the work event comes down into the work copy only, the club's line goes up
# to the club's collection only.
refresh
[[ "$status" == 0 ]] || { fail "first refresh: exit status $status"; cat "$work/err"; }
grep -q "^planedt: work: synced .*cals/work.dat: up 0, down 1, deleted 0, conflicts 0$" "$work/err" ||
  { fail "first refresh: the work calendar's summary"; cat "$work/err"; }
grep -q "^planedt: club: synced .*cals/club.dat: up 1, down 0, deleted 0, conflicts 0$" "$work/err" ||
  { fail "first refresh: the club calendar's summary"; cat "$work/err"; }
[[ "$(shown "$cals/work.dat")" == "2099/01/10@10:00,work meeting" ]] || { fail "first refresh: work copy"; shown "$cals/work.dat"; }
[[ "$(shown "$cals/club.dat")" == "2099/02/02,club practice" ]] || { fail "first refresh: club copy"; shown "$cals/club.dat"; }
[[ "$(dav summaries "$work_cal")" == "work meeting" ]] || fail "first refresh: the work collection got another's event"
[[ "$(dav summaries "$club_cal")" == "club practice" ]] || fail "first refresh: the club collection differs"
[[ -s "$cals/work.dav" && -s "$cals/club.dav" && ! -e "$cals/yotei.dav" ]] || fail "first refresh: the records are not each calendar's own"
grep -q "$work_cal" "$cals/work.dav" && ! grep -q "$club_cal" "$cals/work.dav" || fail "first refresh: the work record names the club"
cmp -s "$qx_home/QX3YOTEI.CFG" "$work/main.before" || fail "first refresh: the main schedule changed"
[[ ! -e "$qx_home/yotei.dav" ]] || fail "first refresh: the main schedule got a sync record"

# Nothing new: nothing moves either way, for either calendar.
refresh --quiet
[[ "$status" == 0 && ! -s "$work/err" ]] || { fail "nothing new: status $status"; cat "$work/err"; }

# Deleted on the work server: out of the work copy; the club's copy stays as it was.
cp "$cals/club.dat" "$work/club.before"
dav delete "$server$(dav href-of "$work_cal" "work meeting")"
refresh
grep -q "^planedt: work: synced .*: up 0, down 0, deleted 1, conflicts 0$" "$work/err" || { fail "deleted there"; cat "$work/err"; }
[[ ! -s "$cals/work.dat" ]] || { fail "deleted there: still in the work copy"; shown "$cals/work.dat"; }
cmp -s "$cals/club.dat" "$work/club.before" || fail "deleted there: the club copy changed"

# The server down: both named on standard error, exit status 1, both copies kept.
cp "$cals/work.dat" "$work/work.before"
stop_radicale
refresh
[[ "$status" == 1 ]] || fail "server down: exit status $status, wanted 1"
for name in work club; do
  grep -q "^planedt: $name: sync failed: the server cannot be reached .*cals/$name.dat was not changed$" "$work/err" ||
    { fail "server down: $name not named"; cat "$work/err"; }
done
cmp -s "$cals/club.dat" "$work/club.before" && cmp -s "$cals/work.dat" "$work/work.before" || fail "server down: a copy changed"

# A synced calendar may be edited: the editor takes it (and then wants a terminal).
QX_HOME="$qx_home" "$bin/planedt" --calendar club </dev/null >"$work/out" 2>"$work/err"
grep -q "must be a terminal" "$work/err" || { fail "edit a synced calendar: refused"; cat "$work/err"; }

end_checks "refresh of synced calendars"
