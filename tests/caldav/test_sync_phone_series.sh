#!/bin/bash
# A phone's repeating event whose rule no line form holds comes down as dated lines; one of them
# deleted here goes up as an EXDATE of the series, one changed as an instance of its own
# (RECURRENCE-ID) in the same resource and in the rule's time zone, and neither comes back or
# doubles after the sync's record is lost. Cancelled events and cancelled instances are no
# entries, by the sync and by the import alike, and one cancelled after it came in takes its lines out.
set -u
bin="$1"
work="$(mktemp -d)"
source "$(dirname "$0")/sync_checks.sh"
source "$(dirname "$(dirname "$0")")/calendar_io/fixed_clock.sh"
source "$(dirname "$0")/radicale.sh"

today=2027-01-04
sjis() { iconv -f UTF-8 -t CP932 | sed 's/$/\r/'; }
shown() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'; }
berlin='BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n'
# calendar ZONES VEVENT...: a VCALENDAR as a phone writes it, each VEVENT given by its own lines.
calendar() {
  local zones="$1"
  shift
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\n%b' "$zones"
  local event
  for event in "$@"; do printf 'BEGIN:VEVENT\r\nDTSTAMP:20261201T000000Z\r\n%bEND:VEVENT\r\n' "$event"; done
  printf 'END:VCALENDAR\r\n'
}
# sync_at DIR COLLECTION: a sync of DIR/yotei.dat on $today; standard error in $work/err, the
# exit status in $status.
sync_at() {
  at "$today" 12:00:00 env HOME="$home" "$bin/planedt" --sync "$2" "$1/yotei.dat" >"$work/out" 2>"$work/err"
  status=$?
}
# unfolded < iCalendar text: its lines unfolded, without CRs.
unfolded() { tr -d '\r' | sed -e ':a' -e 'N' -e '$!ba' -e 's/\n //g'; }

# The series' cases: its name, the VTIMEZONEs and the series (its rule's VEVENT), the edit made
# here (a sed expression on the schedule in UTF-8), the occurrences it changes, and what the
# server's data must then hold (extended regular expressions, one per line; the lines are
# unfolded first).
weekly_floating='UID:series-1\r\nSUMMARY:every other week\r\nDTSTART:20270104T090000\r\nDTEND:20270104T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2\r\n'
weekly_berlin='UID:series-2\r\nSUMMARY:team\r\nDTSTART;TZID=Europe/Berlin:20270104T090000\r\nDTEND;TZID=Europe/Berlin:20270104T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2\r\n'
weekly_dates='UID:series-3\r\nSUMMARY:bins\r\nDTSTART;VALUE=DATE:20270104\r\nRRULE:FREQ=WEEKLY\r\nEXDATE;VALUE=DATE:20270111\r\n'
weekly_utc='UID:series-4\r\nSUMMARY:call\r\nDTSTART:20270104T000000Z\r\nRRULE:FREQ=WEEKLY;INTERVAL=2\r\n'
series_cases=(
  "a floating time's occurrence deleted" "" "$weekly_floating"
  '\|^2027/01/18@09:00-10:00,every other week$|d'
  1 $'^EXDATE:20270118T090000$'

  "a zoned occurrence deleted: the EXDATE in the rule's zone" "$berlin" "$weekly_berlin"
  '\|^2027/01/18@17:00-18:00,team$|d'
  1 $'^EXDATE;TZID=Europe/Berlin:20270118T090000$'

  "a zoned occurrence an hour later: an instance in the rule's zone" "$berlin" "$weekly_berlin"
  's|^2027/01/18@17:00-18:00,team$|2027/01/18@18:00-19:00,team|'
  1 $'^RECURRENCE-ID;TZID=Europe/Berlin:20270118T090000$\n^DTSTART;TZID=Europe/Berlin:20270118T100000$\n^DTEND;TZID=Europe/Berlin:20270118T110000$'

  "an occurrence moved to the next day" "" "$weekly_floating"
  's|^2027/01/18@09:00-10:00,every other week$|2027/01/19@09:00-10:00,every other week|'
  1 $'^RECURRENCE-ID:20270118T090000$\n^DTSTART:20270119T090000$'

  "an occurrence renamed" "" "$weekly_floating"
  's|^2027/02/01@09:00-10:00,every other week$|2027/02/01@09:00-10:00,dentist instead|'
  1 $'^RECURRENCE-ID:20270201T090000$\n^SUMMARY:dentist instead$'

  "a weekly rule with an exception: another day deleted" "" "$weekly_dates"
  '\|^2027/01/25,bins$|d'
  1 $'^EXDATE;VALUE=DATE:20270125$\n^EXDATE;VALUE=DATE:20270111$'

  "a UTC rule's occurrence deleted" "" "$weekly_utc"
  '\|^2027/01/18@09:00,call$|d'
  1 $'^EXDATE:20270118T000000Z$'

  "two occurrences at once, one deleted and one renamed" "" "$weekly_floating"
  '\|^2027/01/18@09:00-10:00,every other week$|d; s|^2027/03/01@09:00-10:00,every other week$|2027/03/01@09:00-10:00,exam|'
  2 $'^EXDATE:20270118T090000$\n^RECURRENCE-ID:20270301T090000$\n^SUMMARY:exam$'
)

n=0
for ((i = 0; i < ${#series_cases[@]}; i += 6)); do
  what="${series_cases[i]}" zones="${series_cases[i + 1]}" series="${series_cases[i + 2]}"
  edit="${series_cases[i + 3]}" ups="${series_cases[i + 4]}" wanted="${series_cases[i + 5]}"
  n=$((n + 1))
  dir="$work/series-$n"
  mkdir -p "$dir"
  collection="$server/$user/series-$n/"
  dav mkcalendar "$collection" || fail "$what: no collection"
  calendar "$zones" "$series" >"$dir/phone.ics"
  dav put "${collection}phone.ics" "$dir/phone.ics"
  sync_at "$dir" "$collection"
  expect_summary "up 0, down 1, deleted 0, conflicts 0" "$what: down"
  shown "$dir/yotei.dat" | sed -E "$edit" | sjis >"$dir/edited"
  cmp -s "$dir/edited" "$dir/yotei.dat" && fail "$what: the edit changed nothing"
  cp "$dir/edited" "$dir/yotei.dat"

  sync_at "$dir" "$collection"
  expect_summary "up $ups, down 0, deleted 0, conflicts 0" "$what: up"
  cmp -s "$dir/edited" "$dir/yotei.dat" || fail "$what: the schedule was changed"
  [[ "$(dav hrefs "$collection" | wc -l)" == 1 ]] || fail "$what: not one resource on the server"
  dav get "${collection}phone.ics" | unfolded >"$dir/there.ics"
  while IFS= read -r pattern; do
    grep -Eq "$pattern" "$dir/there.ics" || { fail "$what: the server's data has no $pattern"; cat "$dir/there.ics"; }
  done <<<"$wanted"

  sync_at "$dir" "$collection"
  expect_summary "up 0, down 0, deleted 0, conflicts 0" "$what: nothing new after"
  # The record lost: the next sync finds every line as it stands, none back, none doubled.
  rm "$dir/yotei.dav"
  sync_at "$dir" "$collection"
  expect_summary "up 0, down 0, deleted 0, conflicts 0" "$what: the record lost"
  cmp -s "$dir/edited" "$dir/yotei.dat" || { fail "$what: the record lost: the schedule was changed"; diff <(shown "$dir/edited") <(shown "$dir/yotei.dat"); }
  [[ "$(dav hrefs "$collection" | wc -l)" == 1 ]] || fail "$what: the record lost: not one resource on the server"
done

# The cancelled cases, each by the import and by the sync: its name, the first version, the
# second, an edit made here between them (or ""), and the lines wanted after the second.
single='UID:one-1\r\nSUMMARY:meeting\r\nDTSTART:20270110T100000\r\n'
rule='UID:rule-1\r\nSUMMARY:course\r\nDTSTART;VALUE=DATE:20270105\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=3\r\n'
cancelled_instance='UID:rule-1\r\nSUMMARY:course\r\nRECURRENCE-ID;VALUE=DATE:20270119\r\nDTSTART;VALUE=DATE:20270119\r\nSTATUS:CANCELLED\r\n'
cancelled_cases=(
  "a cancelled event is no entry"
  "${single}STATUS:CANCELLED\r\n" "${single}STATUS:CANCELLED\r\n" ""
  ""

  "an event cancelled after it came in takes its line out"
  "$single" "${single}STATUS:CANCELLED\r\n" ""
  ""

  "a cancelled event's line changed here stays"
  "$single" "${single}STATUS:CANCELLED\r\n" 's|^2027/01/10@10:00,meeting$|2027/01/10@10:00,meeting (mine)|'
  $'2027/01/10@10:00,meeting (mine)'

  "an occurrence cancelled after it came in takes its line out"
  "$rule" "$rule|$cancelled_instance" ""
  $'2027/01/05,course\n2027/02/02,course'

  "a cancelled occurrence that came with its rule is no entry, the rule changed later"
  "$rule|$cancelled_instance" "${rule/course/course moved}|${cancelled_instance/course/course moved}" ""
  $'2027/01/05,course moved\n2027/02/02,course moved'
)

n=0
for ((i = 0; i < ${#cancelled_cases[@]}; i += 5)); do
  what="${cancelled_cases[i]}" first="${cancelled_cases[i + 1]}" second="${cancelled_cases[i + 2]}"
  edit="${cancelled_cases[i + 3]}" wanted="${cancelled_cases[i + 4]}"
  n=$((n + 1))
  dir="$work/cancelled-$n"
  mkdir -p "$dir/import" "$dir/sync"
  IFS='|' read -ra events <<<"$first"
  calendar "" "${events[@]}" >"$dir/first.ics"
  IFS='|' read -ra events <<<"$second"
  calendar "" "${events[@]}" >"$dir/second.ics"

  # By the import, twice: a second import of the same file adds nothing back.
  at "$today" 12:00:00 "$bin/planedt" --import-ics "$dir/first.ics" "$dir/import/yotei.dat" >/dev/null 2>&1
  [[ -z "$edit" ]] || { shown "$dir/import/yotei.dat" | sed "$edit" | sjis >"$dir/edited" && cp "$dir/edited" "$dir/import/yotei.dat"; }
  for again in 1 2; do
    at "$today" 12:00:00 "$bin/planedt" --import-ics "$dir/second.ics" "$dir/import/yotei.dat" >"$dir/out" 2>"$dir/err"
    diff -u <(echo -n "${wanted:+$wanted$'\n'}") <(shown "$dir/import/yotei.dat" | sort) ||
      { fail "$what: by the import ($again)"; cat "$dir/err"; }
  done

  # By the sync, in a collection of its own.
  collection="$server/$user/cancelled-$n/"
  dav mkcalendar "$collection" || fail "$what: no collection"
  dav put "${collection}phone.ics" "$dir/first.ics"
  sync_at "$dir/sync" "$collection"
  [[ -z "$edit" ]] || { shown "$dir/sync/yotei.dat" | sed "$edit" | sjis >"$dir/edited" && cp "$dir/edited" "$dir/sync/yotei.dat"; }
  dav put "${collection}phone.ics" "$dir/second.ics"
  for again in 1 2; do
    sync_at "$dir/sync" "$collection"
    [[ "$status" == 0 ]] || { fail "$what: the sync failed"; cat "$work/err"; }
    diff -u <(echo -n "${wanted:+$wanted$'\n'}") <(shown "$dir/sync/yotei.dat" | sort) ||
      { fail "$what: by the sync ($again)"; cat "$work/err"; }
  done
  # Nothing went up but a line changed here, as an event of its own.
  resources=1
  [[ -z "$edit" ]] || resources=2
  [[ "$(dav hrefs "$collection" | wc -l)" == "$resources" ]] || fail "$what: not $resources event(s) on the server"
done
end_checks "a phone's series edited here ($((${#series_cases[@]} / 6)) cases) and cancelled events ($((${#cancelled_cases[@]} / 5)) cases)"
