#!/bin/bash
# planedt's calendar modes on the command line, under a fixed date: the agenda across a month end
# and a year end with a holiday, its exit status, its encoding; export and import with their
# messages, exit statuses and the schedule left alone where it must be, also where it may not be
# written (a file-size limit, a planted lock link, a link to nothing).
set -u
bin="$1"
source "$(dirname "$0")/calendar_script.sh"

# run DATE ARGS...: planedt on that day; stdout in $work/out, stderr in $work/err, status in $status.
run() {
  local date="$1"
  shift
  at "$date" 08:00:00 "$bin/planedt" "$@" >"$work/out" 2>"$work/err"
  status=$?
}
expect_out() {   # expect_out STATUS WHAT < expected stdout
  local wanted="$1" what="$2"
  if [[ "$status" != "$wanted" ]]; then fail "$what: exit status $status, wanted $wanted"; cat "$work/err"; fi
  if ! sed "s|WORK|$work|g" | diff -u - "$work/out"; then fail "$what: standard output differs"; fi
}
sjis() { iconv -f UTF-8 -t CP932 | sed 's/$/\r/'; }

# The entries of a day stand in the file's order, as in the launcher's panel: "ゴミ" before "月末".
sjis >"$work/yotei.dat" <<'TXT'
12/31@10:00-11:00,大掃除
#01/01,元日
mon,ゴミ
2026/11/30,月末
2027/01/02@09:00,初売り
fri,練習
**/01,月初め
thu@19:00-21:00,ジム
22:00,no form
TXT
cp "$work/yotei.dat" "$work/yotei.before"

run 2026-11-29 --agenda 3 "$work/yotei.dat"
expect_out 0 "month end" <<'TXT'
2026/11/30(月)               ゴミ
2026/11/30(月)               月末
2026/12/01(火)               月初め
TXT

run 2026-12-30 --agenda 4 "$work/yotei.dat"
expect_out 0 "year end" <<'TXT'
2026/12/31(木)   10:00-11:00 大掃除
2026/12/31(木)   19:00-21:00 ジム
2027/01/01(金)祝             重要 元日
2027/01/01(金)祝             練習
2027/01/01(金)祝             月初め
2027/01/02(土)   09:00       初売り
TXT

# One day by default; a day without entries gives no line and exit status 1.
run 2026-12-29 --agenda "$work/yotei.dat"
expect_out 1 "a day without entries" </dev/null
run 2026-12-31 --agenda "$work/yotei.dat"
expect_out 0 "today only" <<'TXT'
2026/12/31(木)   10:00-11:00 大掃除
2026/12/31(木)   19:00-21:00 ジム
TXT

# The agenda is UTF-8 in any locale but one of Shift-JIS: the C locale and no locale at all (a
# minimal system's default) too.
printf '2026/12/31(木)   10:00-11:00 大掃除\n2026/12/31(木)   19:00-21:00 ジム\n' >"$work/today.utf8"
LC_ALL=C at 2026-12-31 08:00:00 "$bin/planedt" --agenda "$work/yotei.dat" >"$work/out"
cmp -s "$work/today.utf8" "$work/out" || fail "the agenda is not UTF-8 in the C locale"
env -u LC_ALL -u LC_CTYPE -u LANG LD_PRELOAD="$faketime_lib" FAKETIME="@2026-12-31 08:00:00" NO_FAKE_STAT=1 \
  "$bin/planedt" --agenda "$work/yotei.dat" >"$work/out"
cmp -s "$work/today.utf8" "$work/out" || fail "the agenda is not UTF-8 without a locale"
# A Shift-JIS locale, made here from the system's locale sources (Debian's locales).
if localedef -c -i ja_JP -f SHIFT_JIS "$work/ja_JP.SJIS" >/dev/null 2>&1 || [[ -d "$work/ja_JP.SJIS" ]]; then
  at 2026-12-31 08:00:00 env LOCPATH="$work" LC_ALL=ja_JP.SJIS "$bin/planedt" --agenda "$work/yotei.dat" >"$work/out"
  iconv -f UTF-8 -t CP932 "$work/today.utf8" | cmp -s - "$work/out" || fail "the agenda is not Shift-JIS in a Shift-JIS locale"
else
  echo "note: no Shift-JIS locale can be made here (Debian locales); its agenda is not checked"
fi

run 2026-12-31 --agenda "$work/missing.dat"
[[ "$status" == 2 ]] || fail "a missing schedule gives exit status $status, wanted 2"
at 2026-12-31 08:00:00 "$bin/planedt" --agenda "$work/yotei.dat" >/dev/full 2>/dev/null
[[ $? == 2 ]] || fail "an agenda that cannot be written reports success"
run 2026-12-31 --agenda 0 "$work/yotei.dat"
[[ "$status" == 2 ]] && grep -q 'DAYS' "$work/err" || fail "DAYS 0 is refused"

# Each mode answers --help with planedt's help, which tells of all three.
for mode in --export-ics --import-ics --agenda; do
  run 2026-12-31 "$mode" --help
  [[ "$status" == 0 && ! -s "$work/err" ]] || fail "$mode --help: exit status $status"
  for usage in "--export-ics [SCHEDULE]" "--import-ics [--dry-run] FILE.ics [SCHEDULE]" "--agenda [DAYS] [SCHEDULE]"; do
    grep -qF "  planedt $usage" "$work/out" || fail "$mode --help does not tell of planedt $usage"
  done
done
run 2026-12-31 --agenda --export-ics "$work/yotei.dat"
[[ "$status" == 2 ]] && grep -qF "Try 'planedt --help'" "$work/err" || fail "two modes at once are not refused"
run 2026-12-31 --import-ics
[[ "$status" == 2 ]] || fail "--import-ics without FILE.ics: exit status $status"
run 2026-12-31 --export-ics "$work/yotei.dat" "$work/yotei.dat"
[[ "$status" == 2 ]] || fail "--export-ics with two schedules: exit status $status"

# Export: the calendar on standard output, the line of no form counted on standard error.
run 2026-12-20 --export-ics "$work/yotei.dat"
[[ "$status" == 0 ]] || fail "export exit status $status"
[[ "$(grep -c '^BEGIN:VEVENT' "$work/out")" == 8 ]] || fail "export: 8 events"
grep -q '^planedt: 1 line of .* fits no date form and was left out$' "$work/err" || fail "export: the left-out line is counted"
cp "$work/out" "$work/export.ics"
grep -q 'control' "$work/err" && fail "export: control characters told of where there were none"

# Export of texts with ESC, BS and DEL, which iCalendar text takes none of: blanks in SUMMARY, and
# standard error says so.
printf '12/24,\033[31mred\033[0m party\r\n12/25,back\010space\177del\r\n12/26,plain\r\n' >"$work/controls.dat"
run 2026-12-20 --export-ics "$work/controls.dat"
[[ "$status" == 0 ]] || fail "export of control characters: exit status $status"
LC_ALL=C grep -q $'[\x01-\x08\x0b\x0c\x0e-\x1f\x7f]' "$work/out" && fail "export: a control character reached the calendar"
grep -q '^SUMMARY: \[31mred \[0m party' "$work/out" || fail "export: ESC is not a blank in SUMMARY"
grep -q '^SUMMARY:back space del' "$work/out" || fail "export: BS and DEL are not blanks in SUMMARY"
grep -q '^planedt: 2 entries of .*controls.dat held control characters, written as blanks$' "$work/err" ||
  fail "export: the blanked control characters are not told: $(cat "$work/err")"
at 2026-12-20 08:00:00 "$bin/planedt" --export-ics "$work/yotei.dat" >/dev/full 2>"$work/err"
[[ $? == 1 ]] || fail "export to a full disk reports success"
run 2026-12-20 --export-ics "$work/missing.dat"
[[ "$status" == 1 ]] && grep -q 'cannot read' "$work/err" || fail "export of a missing schedule"

# Import: a file that is no iCalendar is refused and the schedule stays as it was.
cp "$work/yotei.dat" "$work/not.ics"
run 2026-12-20 --import-ics "$work/not.ics" "$work/yotei.dat"
[[ "$status" == 1 ]] && grep -q 'is not an iCalendar file' "$work/err" || fail "a schedule file given as iCalendar is refused"
cmp -s "$work/yotei.dat" "$work/yotei.before" || fail "a refused import changed the schedule"
compgen -G "$work/yotei.tmp*" >/dev/null && fail "a refused import left a temporary file"
run 2026-12-20 --import-ics "$work/missing.ics" "$work/yotei.dat"
[[ "$status" == 1 ]] || fail "a missing iCalendar file gives exit status $status"

# The schedule's own export imported back adds nothing and leaves the file alone.
run 2026-12-20 --import-ics "$work/export.ics" "$work/yotei.dat"
[[ "$status" == 0 ]] && grep -q '0 entries added' "$work/out" || fail "importing the own export adds entries: $(cat "$work/out")"
cmp -s "$work/yotei.dat" "$work/yotei.before" || fail "importing the own export changed the schedule"

# Into a new schedule: the same entries, in Shift-JIS with CR LF, and the rule note told.
cat >"$work/club.ics" <<'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:test
BEGIN:VEVENT
UID:club
DTSTART:20261203T190000
RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=3
SUMMARY:読書会
END:VEVENT
END:VCALENDAR
ICS
# A dry run tells what the import would do, one line for each event, and changes nothing.
cp "$work/yotei.dat" "$work/before.dat"
run 2026-12-20 --import-ics --dry-run "$work/club.ics" "$work/yotei.dat"
expect_out 0 "dry run" <<'TXT'
added "読書会" as 1 dated occurrence (its repetition has no form in the schedule): 2026/12/31@19:00,読書会
planedt: dry run: 1 entry would be added to WORK/yotei.dat, 0 already there; nothing was changed
TXT
cmp -s "$work/yotei.dat" "$work/before.dat" && [[ ! -e "$work/yotei.uid" ]] || fail "a dry run changed the schedule"
run 2026-12-20 --dry-run --export-ics "$work/yotei.dat"
[[ "$status" == 2 ]] && grep -q -- '--dry-run goes with --import-ics only' "$work/err" || fail "--dry-run without --import-ics"

run 2026-12-20 --import-ics "$work/club.ics" "$work/new.dat"
[[ "$status" == 0 ]] || fail "import into a new schedule: exit status $status"
grep -q '読書会.*1 dated entry from today' "$work/err" || fail "the rule's dates are not told: $(cat "$work/err")"
printf '2026/12/31@19:00,読書会\n' | sjis | cmp -s - "$work/new.dat" ||
  fail "import into a new schedule: $(iconv -f CP932 -t UTF-8 "$work/new.dat")"
# (the meetings of 3 and 17 December lie before today)

# From a pipe, which can be read only once: a rule's occurrence that an instance after it moves
# is not there, and the instance is.
cat >"$work/moved.ics" <<'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:test
BEGIN:VEVENT
UID:gym
DTSTART:20261222T100000
RRULE:FREQ=WEEKLY;COUNT=3
SUMMARY:gym
END:VEVENT
BEGIN:VEVENT
UID:gym
RECURRENCE-ID:20261229T100000
DTSTART:20261230T110000
SUMMARY:gym
END:VEVENT
END:VCALENDAR
ICS
run 2026-12-20 --import-ics <(cat "$work/moved.ics") "$work/piped.dat"
[[ "$status" == 0 ]] || fail "import from a pipe: exit status $status: $(cat "$work/err")"
printf '2026/12/22@10:00,gym\n2027/01/05@10:00,gym\n2026/12/30@11:00,gym\n' | sjis | cmp -s - "$work/piped.dat" ||
  fail "import from a pipe: $(cat "$work/piped.dat")"
# A file that is no iCalendar leaves no schedule where there was none.
run 2026-12-20 --import-ics "$work/not.ics" "$work/never.dat"
[[ "$status" == 1 && ! -e "$work/never.dat" ]] || fail "a refused import into a new schedule left it: status $status"

# Where a file must not be written: under a file-size limit, with a link planted at the lock's
# name, and with a schedule that is a link to nothing. Each ends with a message and exit status 1
# and leaves the files as they were.
cat >"$work/one.ics" <<'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:test
BEGIN:VEVENT
UID:one
DTSTART:20261224T190000
SUMMARY:party
END:VEVENT
END:VCALENDAR
ICS

# run ARGS...: planedt on a fixed day, under the file-size limit in $limit (blocks of 1 KB, or
# "unlimited"); stderr in $work/err, status in $status.
limit=unlimited
run() {
  (ulimit -f "$limit"; at 2026-12-20 08:00:00 "$bin/planedt" "$@") >"$work/out" 2>"$work/err"
  status=$?
}

# A schedule of 300 KB, a limit of 200 KB: the import's new file may not grow that far.
for ((k = 0; k < 10000; k++)); do printf 'mon,weekly meeting number %05d\r\n' "$k"; done >"$work/big.dat"
cp "$work/big.dat" "$work/big.before"
limit=200
run --import-ics "$work/one.ics" "$work/big.dat"
[[ "$status" == 1 ]] || fail "an import past the file-size limit: exit status $status, wanted 1"
grep -q "cannot write $work/big.dat: the file size limit is reached; it was not changed" "$work/err" || fail "no message of the failed write: $(cat "$work/err")"
cmp -s "$work/big.dat" "$work/big.before" || fail "an import past the file-size limit changed the schedule"
compgen -G "$work/yotei.tmp*" >/dev/null && fail "an import past the file-size limit left its temporary file"
# The export's output may not grow either.
(ulimit -f 10; at 2026-12-20 08:00:00 "$bin/planedt" --export-ics "$work/big.dat") >"$work/export.ics" 2>"$work/err"
status=$?
[[ "$status" == 1 ]] && grep -q "cannot write the calendar" "$work/err" || fail "an export past the limit: exit status $status: $(cat "$work/err")"
limit=unlimited

# A link planted at the lock's name: named in the message, never followed.
mkdir "$work/linked"
printf 'mon,kept\r\n' >"$work/linked/yotei.dat"
ln -s "$work/linked/elsewhere" "$work/linked/yotei.lck"
run --import-ics "$work/one.ics" "$work/linked/yotei.dat"
[[ "$status" == 1 ]] || fail "an import with a link at yotei.lck: exit status $status, wanted 1"
grep -qF "yotei.lck is not a plain file: $work/linked/yotei.lck is a symbolic link" "$work/err" ||
  fail "the lock's link is not named: $(cat "$work/err")"
[[ -e "$work/linked/elsewhere" ]] && fail "the lock's link was followed"
[[ "$(cat "$work/linked/yotei.dat")" == $'mon,kept\r' ]] || fail "the schedule changed under a planted lock link"

# A schedule that is a link to nothing: a failed write, the link kept, nothing made at its end.
mkdir "$work/dangling"
ln -s "$work/dangling/gone.dat" "$work/dangling/yotei.dat"
run --import-ics "$work/one.ics" "$work/dangling/yotei.dat"
[[ "$status" == 1 ]] && grep -q "cannot write $work/dangling/yotei.dat: it is a link to $work/dangling/gone.dat, which is not there" "$work/err" ||
  fail "an import into a dangling link: exit status $status: $(cat "$work/err")"
[[ -L "$work/dangling/yotei.dat" ]] || fail "the dangling link was replaced by a file"
[[ -e "$work/dangling/gone.dat" ]] && fail "the dangling link's target was made"

# The import's record beside a schedule only its owner may read is no more open than the schedule.
mkdir "$work/private"
printf 'mon,kept\r\n' >"$work/private/yotei.dat"
chmod 600 "$work/private/yotei.dat"
(umask 022; at 2026-12-20 08:00:00 "$bin/planedt" --import-ics "$work/one.ics" "$work/private/yotei.dat") >/dev/null 2>&1 ||
  fail "the import into a private schedule failed"
[[ "$(stat -c %a "$work/private/yotei.uid" 2>/dev/null)" == 600 ]] ||
  fail "the import record of a 0600 schedule: $(stat -c %a "$work/private/yotei.uid" 2>&1)"

exit $((failures > 0))
