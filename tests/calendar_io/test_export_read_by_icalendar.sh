#!/bin/bash
# The export of a schedule with all nine forms, read by an independent iCalendar parser
# (python3-icalendar): dates, rules, times, priorities and summaries, and stable UIDs.
set -u
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"

python=""
for candidate in /usr/bin/python3 python3; do
  if command -v "$candidate" >/dev/null 2>&1 && "$candidate" -c 'import icalendar' 2>/dev/null; then
    python="$candidate"
    break
  fi
done
if [[ -z "$python" ]]; then
  echo "SKIP: python3 with the icalendar module (Debian python3-icalendar) is not installed"
  exit 77
fi
source "$here/fixed_clock.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$here/nine_forms.dat" "$work/yotei.dat"
# Sunday, 20 December 2026: weekly entries start on their first day from today on.
export TZ=JST-9
at 2026-12-20 10:00:00 "$bin/planedt" --export-ics "$work/yotei.dat" >"$work/first.ics" 2>"$work/err" || {
  echo "FAIL: export exited with $?"; cat "$work/err"; exit 1; }
at 2026-12-21 10:00:00 "$bin/planedt" --export-ics "$work/yotei.dat" >"$work/second.ics" 2>/dev/null
grep -q '^planedt: 1 line of .* fits no date form and was left out$' "$work/err" &&
  grep -q '^planedt: .*/yotei.dat:14: abc,no weekday falls on no day and was left out$' "$work/err" &&
  grep -q '^planedt: .*/yotei.dat:10: 2026/\*\*/15,月半ば falls on no day and was left out$' "$work/err" || {
  echo "FAIL: the left-out lines are not counted and named on standard error:"; cat "$work/err"; exit 1; }

"$python" - "$work/first.ics" "$work/second.ics" <<'PY'
import datetime as dt
import sys
from icalendar import Calendar

raw = open(sys.argv[1], "rb").read()
failures = []
def check(ok, what):
    if not ok:
        failures.append(what)

check(raw.endswith(b"\r\n") and b"\n" not in raw.replace(b"\r\n", b""), "every line ends in CR LF")
check(all(len(line) <= 75 for line in raw.split(b"\r\n")), "no line is longer than 75 octets")
check(any(line.startswith(b" ") for line in raw.split(b"\r\n")), "the long summary is folded")

D, T = dt.date, dt.datetime
# summary: (DTSTART, DTEND or None, RRULE as text or None, PRIORITY or None)
expected = {
    "会議、資料あり, 第2会議室": (T(2026, 12, 24, 10, 0), T(2026, 12, 24, 11, 30), None, 1),
    "初出勤": (T(2027, 1, 5, 9, 15), None, None, None),
    "大晦日": (D(2026, 12, 31), None, None, None),
    "クリスマス": (D(2026, 12, 25), None, "FREQ=YEARLY", None),
    "給料日": (T(2026, 1, 25, 9, 0), None, "FREQ=MONTHLY;BYMONTHDAY=25", None),
    "ホワイトデー": (T(2026, 3, 14, 19, 0), T(2026, 3, 14, 21, 0), "FREQ=YEARLY", None),
    "燃えるごみ": (D(2026, 12, 21), None, "FREQ=WEEKLY;BYDAY=MO", None),
    "朝市": (T(2026, 12, 20, 7, 0), None, "FREQ=WEEKLY;BYDAY=SU", 1),
    "練習; 体育館": (T(2026, 12, 25, 18, 0), T(2026, 12, 25, 20, 0), "FREQ=WEEKLY;BYDAY=FR", None),
    "閏日": (D(2028, 2, 29), None, "FREQ=YEARLY", None),
    "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二": (D(2026, 12, 28), None, None, None),
}

def events(path):
    calendar = Calendar.from_ical(open(path, "rb").read())
    return [c for c in calendar.walk() if c.name == "VEVENT"]

first = events(sys.argv[1])
check(len(first) == 12, "12 events (11 entries, one of them twice), found %d" % len(first))
seen = {}
for event in first:
    summary = str(event.get("summary"))
    seen[summary] = seen.get(summary, 0) + 1
    if summary not in expected:
        failures.append("unexpected summary %r" % summary)
        continue
    start, end, rule, priority = expected[summary]
    got_start = event.get("dtstart").dt
    check(got_start == start and type(got_start) == type(start), "%s: DTSTART %r, wanted %r" % (summary, got_start, start))
    check(getattr(got_start, "tzinfo", None) is None, "%s: a floating time" % summary)
    got_end = event.get("dtend").dt if event.get("dtend") is not None else None
    check(got_end == end, "%s: DTEND %r, wanted %r" % (summary, got_end, end))
    got_rule = event.get("rrule").to_ical().decode() if event.get("rrule") is not None else None
    check(got_rule == rule, "%s: RRULE %r, wanted %r" % (summary, got_rule, rule))
    got_priority = int(event.get("priority")) if event.get("priority") is not None else None
    check(got_priority == priority, "%s: PRIORITY %r, wanted %r" % (summary, got_priority, priority))
    check(event.get("uid") is not None and event.get("dtstamp") is not None, "%s: UID and DTSTAMP" % summary)
check(seen.get("燃えるごみ") == 2, "the repeated line is exported twice")
check(set(seen) == set(expected), "every entry is exported: missing %r" % (set(expected) - set(seen)))

uids = [str(e.get("uid")) for e in first]
check(len(set(uids)) == len(uids), "the UIDs differ")
check([str(e.get("uid")) for e in events(sys.argv[2])] == uids, "a second export gives the same UIDs")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
PY
