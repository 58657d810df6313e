#!/bin/bash
# planedt's calendar modes where a file must not be written: under a file-size limit, with a link
# planted at the lock's name, and with a schedule that is a link to nothing. Each ends with a
# message and exit status 1, and leaves the files as they were.
set -u
bin="$1"
source "$(dirname "$0")/fixed_clock.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TZ=JST-9 LC_ALL=C.UTF-8
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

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
grep -q "cannot write $work/big.dat; it was not changed" "$work/err" || fail "no message of the failed write: $(cat "$work/err")"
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
[[ "$status" == 1 ]] && grep -q "cannot write" "$work/err" || fail "an import into a dangling link: exit status $status: $(cat "$work/err")"
[[ -L "$work/dangling/yotei.dat" ]] || fail "the dangling link was replaced by a file"
[[ -e "$work/dangling/gone.dat" ]] && fail "the dangling link's target was made"

exit $((failures > 0))
