#!/bin/bash
# One rule for the lines an event brought in again replaces, whether it comes by --import-ics or by
# --sync from a real Radicale: an event whose dates are given has all its old lines replaced, past
# or not; a rule dated from today on keeps its old lines before today; a line changed here stays.
set -u
bin="$1"
work="$(mktemp -d)"
source "$(dirname "$0")/sync_checks.sh"
source "$(dirname "$(dirname "$0")")/calendar_io/fixed_clock.sh"
source "$(dirname "$0")/radicale.sh"

shown() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'; }
# event UID SUMMARY DATES: one VEVENT as a phone makes it, DATES its DTSTART, DTEND and RRULE lines.
event() {
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:%s\r\n%bEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    "$1" "$2" "$3"
}

# Each case: its name, the first version and the day it comes in, the second version and its day,
# an edit made here in between (a sed expression on the schedule, or ""), and the lines wanted.
cases=(
  "a multi-day event moved"
  "DTSTART;VALUE=DATE:20270102\r\nDTEND;VALUE=DATE:20270106\r\n" 2027-01-04
  "DTSTART;VALUE=DATE:20270110\r\nDTEND;VALUE=DATE:20270112\r\n" 2027-01-04 ""
  $'2027/01/10,B\n2027/01/11,B'

  "a timed event of yesterday moved by an hour"
  "DTSTART:20270103T090000\r\nDTEND:20270103T093000\r\n" 2027-01-04
  "DTSTART:20270103T100000\r\nDTEND:20270103T103000\r\n" 2027-01-04 ""
  $'2027/01/03@10:00-10:30,B'

  "a rule dated from today on keeps its past date"
  "DTSTART;VALUE=DATE:20261228\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=3\r\n" 2026-12-28
  "DTSTART;VALUE=DATE:20261228\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=3\r\n" 2027-01-04 ""
  $'2026/12/28,A\n2027/01/11,B\n2027/01/25,B'

  "a line changed here stays beside the new ones"
  "DTSTART;VALUE=DATE:20270110\r\nDTEND;VALUE=DATE:20270112\r\n" 2027-01-04
  "DTSTART;VALUE=DATE:20270120\r\n" 2027-01-04 "s|^2027/01/10,A|2027/01/10,A changed here|"
  $'2027/01/10,A changed here\n2027/01/20,B'
)

n=0
for ((i = 0; i < ${#cases[@]}; i += 7)); do
  what="${cases[i]}" first="${cases[i + 1]}" firstDay="${cases[i + 2]}"
  second="${cases[i + 3]}" secondDay="${cases[i + 4]}" edit="${cases[i + 5]}" wanted="${cases[i + 6]}"
  n=$((n + 1))
  uid="rule-case-$n"

  # By the import.
  dir="$work/import-$n"
  mkdir -p "$dir"
  event "$uid" A "$first" >"$dir/a.ics"
  event "$uid" B "$second" >"$dir/b.ics"
  at "$firstDay" 12:00:00 "$bin/planedt" --import-ics "$dir/a.ics" "$dir/yotei.dat" >/dev/null 2>&1
  [[ -z "$edit" ]] || sed -i "$edit" "$dir/yotei.dat"
  at "$secondDay" 12:00:00 "$bin/planedt" --import-ics "$dir/b.ics" "$dir/yotei.dat" >"$dir/out" 2>"$dir/err"
  diff -u <(echo "$wanted") <(shown "$dir/yotei.dat" | sort) || fail "$what: by the import"

  # By the sync, each case in a collection of its own.
  dir="$work/sync-$n"
  mkdir -p "$dir"
  collection="$server/$user/case-$n/"
  dav mkcalendar "$collection" || fail "$what: no collection"
  event "$uid" A "$first" >"$dir/a.ics"
  event "$uid" B "$second" >"$dir/b.ics"
  dav put "${collection}$uid.ics" "$dir/a.ics"
  at "$firstDay" 12:00:00 env HOME="$home" "$bin/planedt" --sync "$collection" "$dir/yotei.dat" 2>"$dir/err1"
  [[ -z "$edit" ]] || sed -i "$edit" "$dir/yotei.dat"
  dav put "${collection}$uid.ics" "$dir/b.ics"
  at "$secondDay" 12:00:00 env HOME="$home" "$bin/planedt" --sync "$collection" "$dir/yotei.dat" 2>"$dir/err2"
  diff -u <(echo "$wanted") <(shown "$dir/yotei.dat" | sort) || { fail "$what: by the sync"; cat "$dir/err1" "$dir/err2"; }
done
end_checks "the rule of an event's old lines, $n cases by import and by sync"
