#!/bin/bash
# A schedule with two hard links in two directories: a write through one name (an import, which
# overwrites the file in place, and an add, which appends) stopped at each step, as a kill -9
# would, then a search and an --add through the other name. The
# lock and the unfinished overwrite belong to the file, so the second name completes the first's
# overwrite before it adds, and the added line is there on either name afterwards.
set -u
bin="$1"
source "$(dirname "$0")/calendar_script.sh"

mkdir -p "$work/launcher" "$work/elsewhere"
first="$work/launcher/QX3YOTEI.CFG"
other="$work/elsewhere/yotei.dat"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:t\r\nBEGIN:VEVENT\r\nUID:u1\r\nDTSTART;VALUE=DATE:20270105\r\nSUMMARY:through the first name\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
  >"$work/first.ics"
for writer in --import-ics --add; do
stopped_at=0
for step in $(seq 1 40); do
  rm -f "$work"/launcher/* "$work"/elsewhere/*
  printf '2027/01/04,an old line\r\n' >"$first"
  ln "$first" "$other"
  operand="2027/01/05,through the first name"
  [[ $writer == --add ]] || operand="$work/first.ics"
  at 2027-01-04 08:00:00 env QX_STOP_AT_STEP="$step" "$bin/planedt" $writer "$operand" "$first" >/dev/null 2>&1
  [[ $? == 86 ]] || break
  stopped_at=$step
  # A reader through the other name sees the old lines or the new ones, whole, never a write cut
  # short: it finishes the write first, as a writer does.
  at 2027-01-04 08:00:00 "$bin/planedt" --search n "$other" >"$work/found" 2>"$work/err" ||
    fail "$writer, step $step: the search through the other name failed: $(cat "$work/err")"
  if [[ "$(cat "$work/found")" != "1:2027/01/04,an old line" &&
        "$(cat "$work/found")" != $'1:2027/01/04,an old line\n2:2027/01/05,through the first name' ]]; then
    fail "$writer, step $step: the search through the other name read: $(cat -v "$work/found")"
  fi
  at 2027-01-04 08:00:00 "$bin/planedt" --add "2027/01/06,through the other name" "$other" >/dev/null 2>"$work/err" ||
    fail "$writer, step $step: the add through the other name failed: $(cat "$work/err")"
  # The next writer through the first name finds nothing of its own left to complete.
  at 2027-01-04 08:00:00 "$bin/planedt" --add "2027/01/07,again through the first name" "$first" >/dev/null 2>&1 ||
    fail "$writer, step $step: the add through the first name failed"
  for name in "$first" "$other"; do
    grep -q 'through the other name' "$name" || fail "$writer, step $step: the added line is not in $name"
    [[ "$(grep -c '2027/01/05,through the first name' "$name")" -le 1 ]] || fail "$writer, step $step: a line doubled in $name"
  done
  # A copy alone, or a temporary, is an overwrite not begun, dropped by the next writer there.
  [[ ! -e "$first.len~" ]] || fail "$writer, step $step: the unfinished overwrite was left beside the first name"
  [[ "$(stat -c %h "$first")" == 2 ]] || fail "$writer, step $step: the two names no longer share the file"
done
[[ $stopped_at -ge 2 ]] || fail "$writer was never stopped inside its write"
echo "$writer: stops tried at steps 1 to $stopped_at"
done
exit $((failures > 0))
