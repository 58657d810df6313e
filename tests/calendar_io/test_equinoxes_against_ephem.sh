#!/bin/bash
# Vernal and Autumnal Equinox Day of planedt --holidays, 1948 to 2200, against an independent
# ephemeris: Debian's python3-ephem, the day in Japan's time on which the Sun reaches 0 and 180
# degrees. Every day must agree. Skipped where python3-ephem is not installed.
set -u
bin="$1"
source "$(dirname "$0")/calendar_script.sh"

python_with 'import ephem' python3-ephem
law_holidays 1948 2200
grep -E ' (春分の日|秋分の日)$' "$work/ours" | cut -c1-10 >"$work/equinoxes"

"$python" - "$work/equinoxes" <<'PY' || fail "the equinox days differ from python3-ephem"
import sys

import ephem

ours = {line.strip() for line in open(sys.argv[1], encoding="utf-8")}
theirs = set()
for year in range(1948, 2201):
    for moment in (ephem.next_vernal_equinox(str(year)), ephem.next_autumnal_equinox(str(year))):
        # The law begins on 1948-07-20, after that year's March equinox.
        if moment < ephem.Date("1948/7/20"):
            continue
        theirs.add(ephem.Date(moment + 9 * ephem.hour).datetime().strftime("%Y/%m/%d"))
differing = sorted(ours ^ theirs)
for day in differing:
    print(f"  {day}: {'ours only' if day in ours else 'the ephemeris only'}")
print(f"python3-ephem {ephem.__version__}: {len(theirs)} equinox days checked 1948-2200, {len(differing)} differ")
sys.exit(1 if differing else 0)
PY

exit $((failures > 0))
