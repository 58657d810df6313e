#!/bin/bash
# The import's temporary files (the copy of a pipe, the record's versions) go beside the schedule,
# not to /tmp, and each failure to write one names the file and why: a full disk (a small tmpfs,
# as root), the file size limit, a schedule that is a link leading nowhere.
set -u
bin="$1"
source "$(dirname "$0")/calendar_script.sh"

calendar() {   # calendar COUNT: COUNT all-day events
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:t\r\n'
  for ((i = 0; i < $1; i++)); do
    printf 'BEGIN:VEVENT\r\nUID:event-%d\r\nDTSTART;VALUE=DATE:20270105\r\nSUMMARY:the event numbered %d\r\nEND:VEVENT\r\n' "$i" "$i"
  done
  printf 'END:VCALENDAR\r\n'
}
calendar 1 >"$work/one.ics"
calendar 400 >"$work/many.ics"
import() {   # import SCHEDULE [OPTION]: the calendar on standard input, through a pipe
  at 2026-12-20 08:00:00 "$bin/planedt" --import-ics ${2:-} /dev/stdin "$1" >"$work/out" 2>"$work/err"
}

# A link that leads nowhere: nothing is made at its end, and both messages say what it is.
ln -s "$work/missing/yotei.dat" "$work/dangling.dat"
for option in "" --dry-run; do
  cat "$work/one.ics" | import "$work/dangling.dat" $option && fail "an import ${option:-} through a dangling link succeeded"
  grep -q "$work/dangling.dat: it is a link to $work/missing/yotei.dat, which is not there" "$work/err" ||
    fail "the import ${option:-} through a dangling link says: $(cat "$work/err")"
done
[[ -e "$work/missing" ]] && fail "the import made something at the dangling link's end"

# The file size limit: the copy of the pipe is beside the schedule and larger than the limit.
printf 'mon,x\r\n' >"$work/limited.dat"
( ulimit -f 8; cat "$work/many.ics" | import "$work/limited.dat" ) && fail "an import past the file size limit succeeded"
grep -q "cannot copy /dev/stdin to a temporary file beside $work/limited.dat: the file size limit is reached" "$work/err" ||
  fail "past the file size limit the import says: $(cat "$work/err")"
[[ "$(cat "$work/limited.dat")" == $'mon,x\r' ]] || fail "the schedule changed past the file size limit"

# With room, the pipe comes in, and nothing of the import is left beside the schedule.
cat "$work/many.ics" | import "$work/limited.dat" || fail "the import of a pipe failed: $(cat "$work/err")"
[[ "$(grep -c 'the event numbered' "$work/limited.dat")" == 400 ]] || fail "the import of a pipe did not bring every event"
leftover="$(ls "$work" | grep -v -x -E 'one.ics|many.ics|dangling.dat|limited.dat|yotei.lck|yotei.uid|out|err')"
[[ -z "$leftover" ]] || fail "the import left beside the schedule: $leftover"

# A full disk, on a tmpfs of 64 KiB, as root: at every amount of room left the import either
# brings every event or changes nothing, and each failure names the schedule and the full disk.
small="$work/small"
mkdir "$small"
if [[ "$(id -u)" != 0 ]] || ! mount -t tmpfs -o size=64k tmpfs "$small" 2>/dev/null; then
  echo "SKIP: the full disk needs root and a tmpfs (mount -t tmpfs); the other cases ran"
else
  trap 'umount "$small"; rm -rf "$work"' EXIT
  told_full=0
  # From a pipe the copy is the first to fail; from a file, the record's versions or the schedule.
  for from in pipe file; do
  for ((fill = 0; fill <= 60; fill += 4)); do
    rm -f "$small"/*
    printf 'mon,x\r\n' >"$small/yotei.dat"
    head -c $((fill * 1024)) /dev/zero >"$small/fill" 2>/dev/null
    if [[ "$from" == pipe ]]; then
      cat "$work/many.ics" | import "$small/yotei.dat"
    else
      at 2026-12-20 08:00:00 "$bin/planedt" --import-ics "$work/many.ics" "$small/yotei.dat" >"$work/out" 2>"$work/err"
    fi
    if [[ $? == 0 ]]; then
      [[ "$(grep -c 'the event numbered' "$small/yotei.dat")" == 400 ]] || fail "$from, $fill KiB filled: not every event came in"
      continue
    fi
    [[ "$(cat "$small/yotei.dat")" == $'mon,x\r' ]] || fail "$from, $fill KiB filled: a failed import changed the schedule"
    grep -q 'the disk is full' "$work/err" && told_full=1
    while read -r message; do
      [[ "$message" == *"$small/yotei.dat"* && "$message" == *"the disk is full"* ]] ||
        fail "$from, $fill KiB filled: a message without the file or the reason: $message"
    done <"$work/err"
    [[ -z "$(ls "$small" | grep -v -x -E 'yotei.dat|fill|yotei.lck')" ]] ||
      fail "$from, $fill KiB filled: left beside the schedule: $(ls "$small")"
  done
  done
  [[ "$told_full" == 1 ]] || fail "no amount of room left gave a full disk"
fi

[[ "$failures" == 0 ]] || exit 1
echo "ok"
