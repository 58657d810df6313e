#!/bin/bash
# planedt --agenda, --due and --search over the schedule and the calendars of the launcher's
# QX3_CALS.CFG, under a fixed clock: a calendar's entries among the schedule's with its name
# before them in the agenda and the search, the list's order for ties, a missing calendar and a
# bad list line named on standard error and the rest shown, and without a list all as before.
set -u
bin="$1"
source "$(dirname "$0")/calendar_script.sh"
export QX_HOME="$work/home"
mkdir -p "$QX_HOME/cals"

run() {   # run DATE TIME ARGS...: stdout in $work/out, stderr in $work/err, status in $status
  local date="$1" time="$2"
  shift 2
  at "$date" "$time" "$bin/planedt" "$@" >"$work/out" 2>"$work/err"
  status=$?
}

sjis >"$work/yotei.dat" <<'TXT'
2026/12/21@10:00,歯医者
mon,ゴミの日
TXT
sjis >"$QX_HOME/work.dat" <<'TXT'
2026/12/21@10:00,会議
12/22@09:00-12:00,研修
TXT
sjis >"$QX_HOME/cals/family.dat" <<'TXT'
12/21,母の誕生日
2026/12/21@10:05,お迎え
TXT

# Without a list: the schedule alone, nothing on standard error.
run 2026-12-21 08:00:00 --agenda 2 "$work/yotei.dat"
expect_out 0 "the agenda without a list" <<'TXT'
2026/12/21(月)               ゴミの日
2026/12/21(月)   10:00       歯医者
TXT
[[ ! -s "$work/err" ]] || fail "the agenda without a list said: $(cat "$work/err")"
cp "$work/out" "$work/alone"

sjis >"$QX_HOME/QX3_CALS.CFG" <<'TXT'
; the calendars beside my own
work,file:work.dat
family,ics:https://cal.example/family.ics
hol,file:/nonexistent/hol.dat
bad name,file:x.dat
TXT

run 2026-12-21 08:00:00 --agenda 2 "$work/yotei.dat"
expect_out 0 "the agenda of three calendars" <<'TXT'
2026/12/21(月)               ゴミの日
2026/12/21(月)   [family]             母の誕生日
2026/12/21(月)   10:00       歯医者
2026/12/21(月)   [work] 10:00       会議
2026/12/21(月)   [family] 10:05       お迎え
2026/12/22(火)   [work] 09:00-12:00 研修
TXT
grep -qF "planedt: QX3_CALS.CFG line 5: the name must be 1-8 letters or digits" "$work/err" ||
  fail "the bad line of the list is not named: $(cat "$work/err")"
grep -qF "planedt: calendar hol left out: cannot read /nonexistent/hol.dat" "$work/err" ||
  fail "the missing calendar is not named: $(cat "$work/err")"
[[ "$(wc -l <"$work/err")" == 2 ]] || fail "the agenda said more than the two problems: $(cat "$work/err")"

# The entries due: every calendar's, by their starts, with no names (as the reminders show them).
run 2026-12-21 09:58:00 --due 10 "$work/yotei.dat"
expect_out 0 "the entries due of three calendars" <<'TXT'
2026/12/21(月)   10:00       歯医者
2026/12/21(月)   10:00       会議
2026/12/21(月)   10:05       お迎え
TXT
run 2026-12-22 08:58:00 --due 5 "$work/yotei.dat"
expect_out 0 "the entry due of a calendar alone" <<'TXT'
2026/12/22(火)   09:00-12:00 研修
TXT

# The search: each calendar's lines numbered in its own file, its name before them.
run 2026-12-21 08:00:00 --search 'の' "$work/yotei.dat"
expect_out 0 "the search of three calendars" <<'TXT'
2:mon,ゴミの日
[family] 1:12/21,母の誕生日
TXT
run 2026-12-21 08:00:00 --search '研修' "$work/yotei.dat"
expect_out 0 "the search finds a calendar's line" <<'TXT'
[work] 2:12/22@09:00-12:00,研修
TXT

# A schedule given by name is the main one all the same; a calendar that is that same file is not
# shown twice.
run 2026-12-22 08:00:00 --agenda 1 "$QX_HOME/work.dat"
expect_out 0 "a calendar's file as the schedule" <<'TXT'
2026/12/22(火)   09:00-12:00 研修
TXT

# The schedule itself missing is still the failure it was, calendars or not.
run 2026-12-21 08:00:00 --agenda "$work/missing.dat"
[[ "$status" == 2 ]] || fail "the agenda of a missing schedule: exit status $status"

# An empty list is no list.
: >"$QX_HOME/QX3_CALS.CFG"
run 2026-12-21 08:00:00 --agenda 2 "$work/yotei.dat"
cmp -s "$work/alone" "$work/out" || fail "an empty list changed the agenda"

exit $((failures > 0))
