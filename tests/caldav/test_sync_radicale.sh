#!/bin/bash
# planedt --sync against a real Radicale: the first sync up, events made, changed and deleted on
# the server coming down, deletions here going up, a conflict, a sync with nothing new, a wrong
# password, a server down and back (told also with --quiet, which leaves out only the summary), a
# change on the server in the middle of a sync (412), and a kill at every step of a sync followed
# by a second one.
set -u
bin="$1"
work="$(mktemp -d)"
source "$(dirname "$0")/sync_checks.sh"
source "$(dirname "$0")/radicale.sh"

schedule="$work/yotei.dat"
sjis() { iconv -f UTF-8 -t CP932 | sed 's/$/\r/'; }
shown() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'; }

# sync [ENV...]: planedt --sync of $schedule with $calendar as the user of $home; standard error
# in $work/err, the exit status in $status.
sync() {
  env HOME="$home" "$@" "$bin/planedt" --sync "$calendar" "$schedule" >"$work/out" 2>"$work/err"
  status=$?
}
# expect_schedule WHAT < the schedule's lines (UTF-8), sorted: events come down in the server's order.
expect_schedule() {
  if ! diff -u <(sort) <(shown "$schedule" | sort); then fail "$1: the schedule differs"; fi
}
expect_server() {   # expect_server WHAT < the server's SUMMARYs, sorted
  if ! diff -u <(cat) <(dav summaries "$calendar"); then fail "$1: the server differs"; fi
}
# event UID SUMMARY DTSTART [MORE]: an event as a phone would make it, into $work/event.ics.
event() {
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:%s\r\nDTSTART:%s\r\n%bEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    "$1" "$2" "$3" "${4:-}" >"$work/event.ics"
}

sjis >"$schedule" <<'TXT'
2099/01/05,歯医者
mon,ゴミ
12/31@10:00-11:00,大掃除
; a note that is no entry
TXT
cp "$schedule" "$work/before"

# First sync: every entry goes up as the export writes it; the schedule stays as it was.
sync
expect_summary "up 3, down 0, deleted 0, conflicts 0" "first sync"
cmp -s "$schedule" "$work/before" || fail "first sync: the schedule was changed"
expect_server "first sync" <<'TXT'
ゴミ
大掃除
歯医者
TXT
dav hrefs "$calendar" >"$work/hrefs.before"

# Nothing new changes nothing, on either side.
sync
expect_summary "up 0, down 0, deleted 0, conflicts 0" "nothing new"
cmp -s "$schedule" "$work/before" || fail "nothing new: the schedule was changed"
dav hrefs "$calendar" | diff -u "$work/hrefs.before" - || fail "nothing new: the server was changed"
# A sync-token the server no longer knows: everything is listed again, and still nothing changes.
sed -i 's|^token\t.*|token\thttp://radicale.org/ns/sync/0000|' "$work/yotei.dav"
sync
expect_summary "up 0, down 0, deleted 0, conflicts 0" "an unknown sync-token"
cmp -s "$schedule" "$work/before" || fail "an unknown sync-token: the schedule was changed"
dav hrefs "$calendar" | diff -u "$work/hrefs.before" - || fail "an unknown sync-token: the server was changed"
grep -q "^token"$'\t'"http://radicale.org/ns/sync/[0-9a-f]\{20,\}" "$work/yotei.dav" || fail "an unknown sync-token: not replaced"

# An event made on the server comes down as the import brings it; one whose rule no line form
# holds comes as dated entries, said as the import says it.
event phone-1 "from the phone" "20990210T090000" 'DTEND:20990210T100000\r\n'
dav put "${calendar}phone-1.ics" "$work/event.ics"
event phone-2 "every other week" "$(date -d '+7 days' +%Y%m%d)" 'RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=3\r\n'
sed -i 's/^DTSTART:/DTSTART;VALUE=DATE:/' "$work/event.ics"
dav put "${calendar}phone-2.ics" "$work/event.ics"
sync
expect_summary "up 0, down 2, deleted 0, conflicts 0" "made on the server"
grep -q '"every other week": its repetition has no form in the schedule' "$work/err" ||
  fail "made on the server: the dated entries are not said"
every_other_week="$(for days in 7 21 35; do echo "$(date -d "+$days days" +%Y/%m/%d),every other week"; done)"
expect_schedule "made on the server" <<TXT
2099/01/05,歯医者
mon,ゴミ
12/31@10:00-11:00,大掃除
; a note that is no entry
2099/02/10@09:00-10:00,from the phone
$every_other_week
TXT

# What came down is in the import record beside the schedule, as an import's would be.
grep -q "^phone-1"$'\t'"2099/02/10@09:00-10:00,from the phone\$" "$work/yotei.uid" || fail "made on the server: not in yotei.uid"

# Changed there: the lines it made are replaced.
event phone-1 "from the phone later" "20990210T110000"
dav put "${calendar}phone-1.ics" "$work/event.ics"
sync
expect_summary "up 0, down 1, deleted 0, conflicts 0" "changed there"
shown "$schedule" | grep -qx '2099/02/10@11:00,from the phone later' || fail "changed there: the new line is missing"
! shown "$schedule" | grep -q '2099/02/10@09:00' || fail "changed there: the old line stayed"

# Deleted here: deleted there too. Deleted there: its line goes here.
shown "$schedule" | grep -v 'ゴミ' | sjis >"$work/edited" && mv "$work/edited" "$schedule"
dav delete "${calendar}phone-1.ics"
sync
expect_summary "up 0, down 0, deleted 2, conflicts 0" "deleted here and there"
expect_schedule "deleted here and there" <<TXT
2099/01/05,歯医者
12/31@10:00-11:00,大掃除
; a note that is no entry
$every_other_week
TXT
expect_server "deleted here and there" <<'TXT'
every other week
大掃除
歯医者
TXT

! grep -q "^phone-1"$'\t' "$work/yotei.uid" || fail "deleted there: still in yotei.uid"

# A conflict: the same entry changed on both sides keeps both, says so, and deletes nothing.
dentist="$server$(dav href-of "$calendar" 歯医者)"
shown "$schedule" | sed 's|^2099/01/05,歯医者|2099/01/06,歯医者|' | sjis >"$work/edited" && mv "$work/edited" "$schedule"
event "$(basename "$dentist" .ics | sed 's/-planedt$/@planedt/')" "歯医者 (moved)" "20990107"
sed -i 's/^DTSTART:/DTSTART;VALUE=DATE:/' "$work/event.ics"
dav put "$dentist" "$work/event.ics"
sync
expect_summary "up 1, down 1, deleted 0, conflicts 1" "conflict"
grep -q '^planedt: conflict: "2099/01/05,歯医者" was changed both here and on the server' "$work/err" ||
  { fail "conflict: not said"; cat "$work/err"; }
expect_schedule "conflict" <<TXT
2099/01/06,歯医者
12/31@10:00-11:00,大掃除
; a note that is no entry
$every_other_week
2099/01/07,歯医者 (moved)
TXT
expect_server "conflict" <<'TXT'
every other week
大掃除
歯医者
歯医者 (moved)
TXT
sync
expect_summary "up 0, down 0, deleted 0, conflicts 0" "after the conflict"

# Changed here: the old event deleted there, the new line put.
shown "$schedule" | sed 's|^12/31@10:00-11:00,大掃除|12/30@10:00-11:00,大掃除|' | sjis >"$work/edited" && mv "$work/edited" "$schedule"
sync
expect_summary "up 1, down 0, deleted 1, conflicts 0" "changed here"
[[ "$(dav summaries "$calendar" | grep -c '^大掃除$')" == 1 ]] || fail "changed here: not one event left"
dav get "$server$(dav href-of "$calendar" 大掃除)" | grep -q '^DTSTART:....1230T100000' || fail "changed here: the server's event is not the new line's"

# A record lost or cut short is a first sync: matched by UID and content, nothing twice, nothing
# deleted.
cp "$schedule" "$work/before"
dav hrefs "$calendar" >"$work/hrefs.before"
for damage in "rm -f $work/yotei.dav" "truncate -s 200 $work/yotei.dav"; do
  $damage
  sync
  expect_summary "up 0, down 0, deleted 0, conflicts 0" "a record after $damage"
  cmp -s "$schedule" "$work/before" || fail "a record after $damage: the schedule was changed"
  dav hrefs "$calendar" | diff -u "$work/hrefs.before" - || fail "a record after $damage: the server was changed"
done

# An event imported from a file before is known on a first sync by the lines its import made:
# changed on the server since, it replaces them, and nothing is doubled.
mkdir "$work/second"
second="$server/$user/second/"
dav mkcalendar "$second"
event web-1 "webinar" "20990301T100000"
env HOME="$home" "$bin/planedt" --import-ics "$work/event.ics" "$work/second/yotei.dat" >/dev/null 2>&1 ||
  fail "import before a first sync: planedt --import-ics failed"
event web-1 "webinar moved" "20990302T100000"
dav put "${second}web-1.ics" "$work/event.ics"
env HOME="$home" "$bin/planedt" --sync "$second" "$work/second/yotei.dat" >"$work/out" 2>"$work/err"
status=$?
expect_summary "up 0, down 1, deleted 0, conflicts 0" "import before a first sync"
[[ "$(shown "$work/second/yotei.dat")" == "2099/03/02@10:00,webinar moved" ]] ||
  { fail "import before a first sync: the schedule differs"; shown "$work/second/yotei.dat"; }
[[ "$(dav summaries "$second")" == "webinar moved" ]] || fail "import before a first sync: the server differs"

# A wrong password, a .netrc others may read, plain http to another machine: one line, exit 1,
# nothing changed here.
cp "$schedule" "$work/before"
cp "$work/yotei.dav" "$work/record.before"
echo "2099/12/24,聖夜" | sjis >>"$schedule"
cp "$schedule" "$work/before"
cp "$home/.netrc" "$work/netrc"
printf 'machine 127.0.0.1 login %s password wrong\n' "$user" >"$home/.netrc"
sync
expect_failure "refused the user or password" "wrong password"
cp "$work/netrc" "$home/.netrc"
# Another user's calendar: Radicale answers 403.
status=0
env HOME="$home" "$bin/planedt" --sync "$server/bob/calendar/" "$schedule" 2>"$work/err" || status=$?
expect_failure "does not let the user of ~/.netrc at this calendar" "another user's calendar"
chmod 644 "$home/.netrc"
sync
expect_failure "may be read by others" ".netrc readable by others"
chmod 600 "$home/.netrc"
status=0
env HOME="$home" "$bin/planedt" --sync "http://calendar.example/alice/calendar/" "$schedule" 2>"$work/err" || status=$?
expect_failure "plain http only to this machine" "plain http to another machine"
cmp -s "$schedule" "$work/before" || fail "refused: the schedule was changed"
cmp -s "$work/yotei.dav" "$work/record.before" || fail "refused: the record was changed"

# The server down: one line, exit 1, nothing changed; back again, the line goes up.
stop_radicale
sync
expect_failure "cannot be reached" "server down"
cmp -s "$schedule" "$work/before" || fail "server down: the schedule was changed"
cmp -s "$work/yotei.dav" "$work/record.before" || fail "server down: the record was changed"
# --quiet, as the timer's and cron's syncs run: the failure all the same ...
sync_quiet() {
  status=0
  env HOME="$home" "$bin/planedt" --quiet --sync "$calendar" "$schedule" 2>"$work/err" || status=$?
}
sync_quiet
expect_failure "cannot be reached" "server down, --quiet"
start_radicale
sync
expect_summary "up 1, down 0, deleted 0, conflicts 0" "server back"
# ... and nothing at all for a sync that went well.
echo "2099/12/25,降誕祭" | sjis >>"$schedule"
sync_quiet
[[ "$status" == 0 && ! -s "$work/err" ]] || fail "--quiet: exit status $status, said: $(cat "$work/err")"
dav summaries "$calendar" | grep -qx "降誕祭" || fail "--quiet: the new line did not go up"

# Changed on the server while the sync deletes it (412): the sync reads that event again and keeps
# the server's version instead of deleting it. The sync is held at its third request (after
# the properties and the listing), the DELETE, while the event changes.
shown "$schedule" | grep -v '聖夜' | sjis >"$work/edited" && mv "$work/edited" "$schedule"
xmas="$server$(dav href-of "$calendar" 聖夜)"
env HOME="$home" QX_PAUSE_AT_STEP=3 "$bin/planedt" --sync "$calendar" "$schedule" >"$work/out" 2>"$work/err" &
syncer=$!
for tries in $(seq 100); do
  [[ "$(ps -o stat= -p "$syncer")" == T* ]] && break
  sleep 0.1
done
event "$(basename "$xmas" .ics | sed 's/-planedt$/@planedt/')" "聖夜 (changed)" "20991224"
sed -i 's/^DTSTART:/DTSTART;VALUE=DATE:/' "$work/event.ics"
dav put "$xmas" "$work/event.ics"
kill -CONT "$syncer"
wait "$syncer"
status=$?
expect_summary "up 0, down 1, deleted 0, conflicts 1" "changed during the sync"
shown "$schedule" | grep -qx '2099/12/24,聖夜 (changed)' || fail "changed during the sync: the server's version is missing"
dav summaries "$calendar" | grep -qx '聖夜 (changed)' || fail "changed during the sync: deleted on the server"

# A kill at each step of a sync with work both ways (a line new here, one deleted here, an event
# new there, one changed there), then a sync without one: both sides end as after one sync
# without a kill, and a third sync finds nothing to do.
echo "2099/08/01,花火" | sjis >>"$schedule"
shown "$schedule" | grep -v '大掃除' | sjis >"$work/edited" && mv "$work/edited" "$schedule"
event phone-3 "新年会" "20990115T190000"
dav put "${calendar}phone-3.ics" "$work/event.ics"
event "$(basename "$xmas" .ics | sed 's/-planedt$/@planedt/')" "聖夜 (again)" "20991224"
sed -i 's/^DTSTART:/DTSTART;VALUE=DATE:/' "$work/event.ics"
dav put "$xmas" "$work/event.ics"
stop_radicale
mkdir "$work/baseline"
cp -a "$radicale_dir/collections" "$schedule" "$work/yotei.dav" "$work/baseline/"
restore() {
  stop_radicale
  rm -rf "$radicale_dir/collections"
  cp -a "$work/baseline/collections" "$radicale_dir/"
  cp "$work/baseline/yotei.dat" "$work/baseline/yotei.dav" "$work/"
  rm -f "$work"/yotei.tmp*
  start_radicale
}
restore
sync
expect_summary "up 1, down 2, deleted 1, conflicts 0" "the sync without a kill"
shown "$schedule" | sort >"$work/schedule.wanted"
dav summaries "$calendar" >"$work/server.wanted"
for step in $(seq 1 40); do
  restore
  sync QX_STOP_AT_STEP="$step"
  [[ "$status" == 0 ]] && break
  [[ "$status" == 86 ]] || { fail "kill at step $step: exit status $status"; cat "$work/err"; continue; }
  sync
  [[ "$status" == 0 ]] || { fail "after a kill at step $step: exit status $status"; cat "$work/err"; continue; }
  diff -u "$work/schedule.wanted" <(shown "$schedule" | sort) || fail "after a kill at step $step: the schedule differs"
  diff -u "$work/server.wanted" <(dav summaries "$calendar") || fail "after a kill at step $step: the server differs"
  sync
  expect_summary "up 0, down 0, deleted 0, conflicts 0" "a third sync after a kill at step $step"
done
[[ "$step" -gt 5 ]] || fail "the sync ended before a kill at step $step"
echo "kills tried at steps 1 to $((step - 1))"

end_checks "sync with Radicale"
