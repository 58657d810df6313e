#!/bin/bash
# The import of each kind of iCalendar file against khal's view of the same file over 60 days:
# the schedule's agenda and khal's list, day by day, as start and text (the text as far as an
# entry keeps it, 64 bytes of Shift-JIS), counted as matching, missing (khal has it, the
# schedule not), extra, wrong (the same day and text at another time), and the entries a second
# import of the file adds. Prints the table; any count but the matching ones fails. Skipped
# (exit 77) without khal.
set -u
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/fixed_clock.sh"
if ! command -v khal >/dev/null; then
  echo "SKIP: khal (Debian khal) is not installed; the import is not compared with it"
  exit 77
fi
python="$(command -v python3)" || { echo "SKIP: python3 is not installed"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TZ=Asia/Tokyo LC_ALL=C.UTF-8 HOME="$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
planedt() { at 2026-12-20 08:00:00 "$bin/planedt" "$@"; }

# khal with a calendar of its own in `$1`, the directory of its files.
khal_in() {
  local dir="$1"
  shift
  mkdir -p "$dir/home"
  [[ -f "$dir/config" ]] || cat >"$dir/config" <<CONF
[calendars]
[[home]]
path = $dir/home
[locale]
timeformat = %H:%M
dateformat = %Y/%m/%d
longdateformat = %Y/%m/%d
datetimeformat = %Y/%m/%d %H:%M
longdatetimeformat = %Y/%m/%d %H:%M
local_timezone = Asia/Tokyo
default_timezone = Asia/Tokyo
[sqlite]
path = $dir/khal.db
CONF
  khal -c "$dir/config" "$@"
}

# The kinds of file: the schedule's own export, a web calendar's, calcurse's export of ours,
# khal's own files of ours, and several VCALENDARs in one file.
cp "$here/nine_forms.dat" "$work/nine_forms.dat"
planedt --export-ics "$work/nine_forms.dat" >"$work/own.ics" 2>/dev/null
cp "$here/web_calendar.ics" "$work/web.ics"
kinds="own web"
if command -v calcurse >/dev/null; then
  calcurse -D "$work/calcurse" -i "$work/own.ics" >/dev/null 2>&1 && calcurse -D "$work/calcurse" -x >"$work/calcurse.ics" 2>/dev/null
  kinds="$kinds calcurse"
else
  echo "SKIP: calcurse (Debian calcurse) is not installed; its export is not among the kinds"
fi
khal_in "$work/khal-own" import --batch -a home "$work/own.ics" >/dev/null 2>&1
cat "$work/khal-own/home/"*.ics >"$work/khal.ics"
cat "$work/web.ics" "$work/own.ics" >"$work/several.ics"
kinds="$kinds khal several"

printf '%-10s %8s %8s %6s %6s %11s\n' kind matching missing extra wrong duplicates >"$work/table"
for kind in $kinds; do
  file="$work/$kind.ics"
  planedt --import-ics "$file" "$work/$kind.dat" >/dev/null 2>&1 || fail "$kind: the import failed"
  planedt --agenda 60 "$work/$kind.dat" >"$work/$kind.agenda"
  # khal reads one VCALENDAR of a file: it gets each in a file of its own.
  mkdir -p "$work/$kind.parts"
  awk -v dir="$work/$kind.parts" '/^BEGIN:VCALENDAR/ { n++ } n { print > (dir "/" n ".ics") }' "$file"
  for part in "$work/$kind.parts/"*.ics; do
    khal_in "$work/khal-$kind-view" import --batch -a home "$part" >/dev/null 2>"$work/err" ||
      fail "$kind: khal cannot import it: $(cat "$work/err")"
  done
  khal_in "$work/khal-$kind-view" list --format '@@{start-date}|{start-time}|{title}' --day-format '@@DAY|{date}|' \
    2026/12/20 60d >"$work/$kind.khal" 2>/dev/null
  again="$(planedt --import-ics "$file" "$work/$kind.dat" 2>/dev/null | sed -n 's/^planedt: \([0-9]*\) entr.* added to .*/\1/p')"
  "$python" - "$kind" "$work/$kind.agenda" "$work/$kind.khal" "${again:-?}" >>"$work/table" <<'PY' || fail "$kind: the import differs from khal's view"
import collections, re, sys
kind, agenda, khal, again = sys.argv[1:]

def kept(text):
    # The text as an entry keeps it: 64 bytes of Shift-JIS, whole characters.
    out, size = "", 0
    for c in text:
        n = len(c.encode("cp932", "replace"))
        if size + n > 64:
            break
        out, size = out + c, size + n
    return out

# Entries as a set: two events of the same day, start and text are one line of the schedule.
ours = collections.Counter()
for line in open(agenda, encoding="utf-8"):
    m = re.match(r"^(\d{4}/\d\d/\d\d)\(.\)祝? +(?:(\d\d:\d\d)(?:-\d\d:\d\d)?)? *(?:重要 )?(.*)$", line.rstrip("\n"))
    if m:
        ours[(m.group(1), m.group(2) or "-", kept(m.group(3)))] = 1
theirs = collections.Counter()
day = None
# A title of several lines is one text, its line ends blanks, as the import makes it.
for record in open(khal, encoding="utf-8").read().split("@@"):
    parts = record.rstrip("\n").replace("\n", " ").split("|", 2)
    if len(parts) < 3:
        continue
    if parts[0] == "DAY":
        day = parts[1]
        continue
    start, time, title = parts
    # A timed event on the day it starts; one of whole days on every day it covers, as the
    # import makes a line of each.
    if time and start != day:
        continue
    theirs[(day, time or "-", kept(title))] = 1

matching = sum((ours & theirs).values())
missing = theirs - ours
extra = ours - theirs
wrong = 0
for key in list(missing):
    other = [k for k in extra if k[0] == key[0] and k[2] == key[2]]
    while missing[key] > 0 and other:
        wrong += 1
        missing[key] -= 1
        extra[other[0]] -= 1
        other = [k for k in extra if k[0] == key[0] and k[2] == key[2] and extra[k] > 0]
missing, extra = +missing, +extra
print("%-10s %8d %8d %6d %6d %11s" % (kind, matching, sum(missing.values()), sum(extra.values()), wrong, again))
for key in missing:
    print("  missing %s" % (key,), file=sys.stderr)
for key in extra:
    print("  extra %s" % (key,), file=sys.stderr)
sys.exit(0 if matching > 0 and not missing and not extra and not wrong and again == "0" else 1)
PY
done
cat "$work/table"
exit $((failures > 0))
