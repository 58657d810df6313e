#!/bin/bash
# planedt --holidays by the law, 1955 to 2099, against an independent table: Debian's
# python3-holidays, day by day and by name. A day may differ only where that package is known to
# be wrong; anything else fails. Skipped where python3-holidays is not installed.
set -u
bin="$1"
source "$(dirname "$0")/calendar_script.sh"

python_with 'import holidays; holidays.Japan' python3-holidays
law_holidays 1955 2099

"$python" - "$work/ours" <<'PY' || fail "the holidays differ from python3-holidays"
import datetime
import sys

import holidays

ours = {}
for line in open(sys.argv[1], encoding="utf-8"):
    date, rest = line.rstrip("\n").split(" ", 1)
    source, name = rest.split(None, 1)
    if source != "law":
        sys.exit(f"{date}: from {source}, not the law")
    ours[datetime.date(int(date[0:4]), int(date[5:7]), int(date[8:10]))] = name.strip()

theirs = {}
for year in range(1955, 2100):
    theirs.update(holidays.Japan(years=year))

# Our names, as the Cabinet Office's list gives them, and theirs: a substitute or citizens' day is
# 休日 in the list; the two one-off days of 2019 are 休日（祝日扱い）; the package may still call
# Sports Day by its name before 2020; and it may name the one-off days with the person's name
# in front ("昭和天皇の大喪の礼").
ALIASES = {
    "休日": {"振替休日", "国民の休日"},
    "スポーツの日": {"体育の日"},
    "休日（祝日扱い）": {"天皇の即位の日", "即位礼正殿の儀が行われる日", "即位礼正殿の儀"},
}

def same_name(mine, other):
    return mine == other or other in ALIASES.get(mine, ()) or other.endswith(mine)

day = datetime.timedelta(days=1)
def national(d):   # a named day of the package, not one derived from the others
    return d in theirs and theirs[d] not in ("振替休日", "国民の休日")

# What its own named days make a day off: by the substitute rule (from 1973-04-12; a Sunday
# holiday gives the Monday, from 2007 the first day after it that is no holiday) and the
# citizens' rule (from 1985-12-27; a day between two holidays; before 2007 not a Sunday).
def derived_from_their_days(d):
    if national(d):
        return False
    if d >= datetime.date(1973, 4, 12):
        back = d - day
        while national(back):
            if back.weekday() == 6:
                return True
            if d < datetime.date(2007, 1, 1):
                break
            back -= day
    if d >= datetime.date(1985, 12, 27) and not (d < datetime.date(2007, 1, 1) and d.weekday() == 6):
        return national(d - day) and national(d + day)
    return False

# Where the package is known to be wrong, each fault a rule of the law it leaves out. The moves of
# 2021 include the Monday after the moved Mountain Day, a Sunday.
ONE_OFF_DAYS = {datetime.date(1959, 4, 10), datetime.date(1989, 2, 24), datetime.date(1990, 11, 12),
                datetime.date(1993, 6, 9)}
OLYMPIC_2021 = {datetime.date(2021, 7, 19), datetime.date(2021, 7, 22), datetime.date(2021, 7, 23),
                datetime.date(2021, 8, 8), datetime.date(2021, 8, 9), datetime.date(2021, 8, 11),
                datetime.date(2021, 10, 11)}
def known_fault(d):
    if theirs.get(d) == "建国記念の日" and d.year < 1967 and d not in ours:
        return "National Foundation Day before the 1966 amendment took effect"
    if d in ONE_OFF_DAYS and d not in theirs:
        return "a one-off day by a special law left out"
    if d in OLYMPIC_2021:
        return "the 2021 Olympic moves left out"
    if ours.get(d) == "休日" and d not in theirs and derived_from_their_days(d):
        return "a substitute or citizens' holiday missing from its fixed tables"
    return None

checked = sorted(set(ours) | set(theirs))
differing = [d for d in checked if not (d in ours and d in theirs and same_name(ours[d], theirs[d]))]
faults = {}
unexplained = []
for d in differing:
    reason = known_fault(d)
    if reason is None:
        unexplained.append(f"{d}: ours {ours.get(d)}, python3-holidays {theirs.get(d)}")
    else:
        faults[reason] = faults.get(reason, 0) + 1
print(f"python3-holidays {getattr(holidays, '__version__', '?')}: {len(checked)} days checked 1955-2099, "
      f"{len(differing)} differ")
for reason, count in faults.items():
    print(f"  {count}: {reason}")
if len(ours) < 145 * 14:
    sys.exit(f"only {len(ours)} days of ours")
for problem in unexplained:
    print("  unexplained:", problem)
sys.exit(1 if unexplained else 0)
PY

[[ $failures == 0 ]] && echo "ok"
exit $((failures > 0))
