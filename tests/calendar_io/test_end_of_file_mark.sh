#!/bin/bash
# A schedule whose text a Ctrl-Z ends before its last line, as a DOS editor may leave it: the
# agenda, the reminder, the search and the editor's count all see the lines before the mark and
# no more; the add, the import and the editor's rewrite put their lines before the mark and keep
# every byte from the mark on.
set -u
bin="$1"
source "$(dirname "$0")/calendar_script.sh"

tail=$'\x1a2027/01/04@10:06,after Z\r\n'
make_schedule() { printf '2027/01/04@10:05,before Z\r\n%s' "$tail" >"$work/s.dat"; }
# ends_with_tail WHAT: the file still ends with the bytes from the mark on, and once only.
ends_with_tail() {
  local bytes; bytes="$(od -An -c "$work/s.dat" | tr -s ' \n' ' ')"
  local want; want="$(printf '%s' "$tail" | od -An -c | tr -s ' \n' ' ')"
  [[ "$bytes" == *"$want" ]] || fail "$1: the bytes from the mark on are gone: $bytes"
  [[ "$(grep -c 'after Z' "$work/s.dat")" == 1 ]] || fail "$1: the line after the mark is not there once"
}

make_schedule
at 2027-01-04 09:00:00 "$bin/planedt" --agenda 1 "$work/s.dat" >"$work/out" || fail "agenda: exit $?"
[[ "$(wc -l <"$work/out")" == 1 ]] || fail "agenda: $(cat "$work/out")"
at 2027-01-04 10:00:00 "$bin/planedt" --due 15 "$work/s.dat" >"$work/out" || fail "due: exit $?"
[[ "$(cat "$work/out")" == *"before Z"* && "$(wc -l <"$work/out")" == 1 ]] || fail "due: $(cat "$work/out")"
at 2027-01-04 09:00:00 "$bin/planedt" --search Z "$work/s.dat" >"$work/out" || fail "search: exit $?"
[[ "$(cat "$work/out")" == "1:2027/01/04@10:05,before Z" ]] || fail "search: $(cat -v "$work/out")"

at 2027-01-04 09:00:00 "$bin/planedt" --add "2027/01/05,added" "$work/s.dat" || fail "add: exit $?"
ends_with_tail "add"
at 2027-01-04 09:00:00 "$bin/planedt" --search added "$work/s.dat" >"$work/out" || fail "the added line is not read"
[[ "$(cat "$work/out")" == "2:2027/01/05,added" ]] || fail "add: the line is not the second: $(cat -v "$work/out")"

make_schedule
cat >"$work/one.ics" <<'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//test//EN
BEGIN:VEVENT
UID:one@test
DTSTART;VALUE=DATE:20270106
SUMMARY:imported
END:VEVENT
END:VCALENDAR
ICS
at 2027-01-04 09:00:00 "$bin/planedt" --import-ics "$work/one.ics" "$work/s.dat" 2>/dev/null || fail "import: exit $?"
ends_with_tail "import"
at 2027-01-04 09:00:00 "$bin/planedt" --search imported "$work/s.dat" >"$work/out" || fail "the imported line is not read"
[[ "$(cat "$work/out")" == "2:"* ]] || fail "import: the line is not the second: $(cat -v "$work/out")"

exit $((failures > 0))
