#!/bin/bash
# An import stopped at each step of its writes (the schedule, then the record beside it) as a
# kill -9 would: the schedule is the old one or the new one, never a part, and the import run
# again makes exactly what one import makes, with no line twice and none lost.
set -u
bin="$1"
source "$(dirname "$0")/calendar_script.sh"

calendar() {   # calendar START: an event of UID u1 at START, and one that is new each time
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:t\r\n'
  printf 'BEGIN:VEVENT\r\nUID:u1\r\nDTSTART:%s\r\nSUMMARY:dentist\r\nEND:VEVENT\r\n' "$1"
  printf 'BEGIN:VEVENT\r\nUID:u2-%s\r\nDTSTART;VALUE=DATE:20261230\r\nSUMMARY:new %s\r\nEND:VEVENT\r\n' "$1" "$1"
  printf 'END:VCALENDAR\r\n'
}
calendar 20261228T100000 >"$work/first.ics"
calendar 20261229T093000 >"$work/moved.ics"
import() { at 2026-12-20 08:00:00 env "$@" "$bin/planedt" --import-ics "$ics" "$work/yotei.dat" >"$work/out" 2>"$work/err"; }

# The state before: a line of the user's and the first import of the calendar.
printf 'mon,x\r\n' >"$work/yotei.dat"
ics="$work/first.ics" import || fail "the first import failed: $(cat "$work/err")"
cp "$work/yotei.dat" "$work/yotei.before"
cp "$work/yotei.uid" "$work/record.before"
ics="$work/moved.ics"
import || fail "the import without a stop failed"
cp "$work/yotei.dat" "$work/yotei.wanted"
grep -q '2026/12/29@09:30,dentist' "$work/yotei.wanted" && ! grep -q '2026/12/28@10:00,dentist' "$work/yotei.wanted" ||
  fail "the moved event did not replace its line: $(cat "$work/yotei.wanted")"

for step in $(seq 1 40); do
  cp "$work/yotei.before" "$work/yotei.dat"
  cp "$work/record.before" "$work/yotei.uid"
  import QX_STOP_AT_STEP="$step"
  status=$?
  [[ "$status" == 0 ]] && break
  if [[ "$status" != 86 ]]; then fail "stopped at step $step: exit status $status"; continue; fi
  cmp -s "$work/yotei.dat" "$work/yotei.before" || cmp -s "$work/yotei.dat" "$work/yotei.wanted" ||
    fail "stopped at step $step: the schedule is neither the old nor the new one: $(cat "$work/yotei.dat")"
  import || { fail "after a stop at step $step: exit status $?: $(cat "$work/err")"; continue; }
  cmp -s "$work/yotei.dat" "$work/yotei.wanted" || fail "after a stop at step $step: $(cat "$work/yotei.dat")"
  [[ -s "$work/err" ]] && fail "after a stop at step $step, the import told: $(cat "$work/err")"
  import
  grep -q '^planedt: 0 entries added' "$work/out" && cmp -s "$work/yotei.dat" "$work/yotei.wanted" ||
    fail "a third import after a stop at step $step changed the schedule: $(cat "$work/out")"
done
[[ "$step" -gt 4 ]] || fail "the import ended before a stop at step $step"
echo "stops tried at steps 1 to $((step - 1))"
exit $((failures > 0))
