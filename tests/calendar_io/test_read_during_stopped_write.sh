#!/bin/bash
# A reader never sees a write cut short: an import that moves an event rewrites a schedule with
# two hard links in place (its new text is no continuation of the old), stopped at each step as a
# kill -9 would; the agenda and the search through the other name then show the old entries or the
# new ones, whole, for they finish the overwrite first as a writer does.
set -u
bin="$1"
source "$(dirname "$0")/calendar_script.sh"

mkdir -p "$work/launcher" "$work/elsewhere"
first="$work/launcher/QX3YOTEI.CFG"
other="$work/elsewhere/yotei.dat"
event() {   # event DATE SUMMARY: a calendar of the one event u1
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:t\r\nBEGIN:VEVENT\r\nUID:u1\r\nDTSTART;VALUE=DATE:%s\r\nSUMMARY:%s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' "$1" "$2"
}
event 20270105 "the first version of an event with a long text" >"$work/v1.ics"
event 20270106 "moved" >"$work/v2.ics"
# What the agenda and the search show before the second import and after it, run whole elsewhere.
views() {   # views FILE: the agenda's lines, then the search's
  at 2027-01-04 08:00:00 "$bin/planedt" --agenda 7 "$1" 2>&1
  at 2027-01-04 08:00:00 "$bin/planedt" --search e "$1" 2>&1
}
# The event's line comes first, so that the new text differs from the old from its first byte.
schedule() {   # schedule FILE: the event's first version, then a line of this schedule's own
  : >"$1"
  at 2027-01-04 08:00:00 "$bin/planedt" --import-ics "$work/v1.ics" "$1" >/dev/null 2>"$work/err" &&
    at 2027-01-04 08:00:00 "$bin/planedt" --add "2027/01/04,kept" "$1" 2>>"$work/err" ||
    fail "the schedule could not be made: $(cat "$work/err")"
}
schedule "$work/whole.dat"
before="$(views "$work/whole.dat")"
at 2027-01-04 08:00:00 "$bin/planedt" --import-ics "$work/v2.ics" "$work/whole.dat" >/dev/null 2>&1
after="$(views "$work/whole.dat")"
stopped_at=0
for step in $(seq 1 40); do
  rm -f "$work"/launcher/* "$work"/elsewhere/*
  schedule "$first"
  ln "$first" "$other"
  at 2027-01-04 08:00:00 env QX_STOP_AT_STEP="$step" "$bin/planedt" --import-ics "$work/v2.ics" "$first" >/dev/null 2>&1
  [[ $? == 86 ]] || break
  stopped_at=$step
  seen="$(views "$other")"
  [[ "$seen" == "$before" || "$seen" == "$after" ]] || fail "step $step: through the other name: $(cat -v <<<"$seen")"
done
[[ $stopped_at -ge 2 ]] || fail "the import was never stopped inside its write"
[[ "$before" != "$after" ]] || fail "the second import changed nothing the agenda shows"
echo "stops tried at steps 1 to $stopped_at"
exit $((failures > 0))
