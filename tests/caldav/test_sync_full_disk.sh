#!/bin/bash
# A sync on a full disk: the schedule and the records beside it change together or not at all,
# and the message says which. The schedule lies on a small tmpfs where its new lines fit but its
# import record then does not; the message names the full disk.
set -u
bin="$1"
work="$(mktemp -d)"
source "$(dirname "$0")/sync_checks.sh"
if [[ "$(id -u)" != 0 ]] || ! command -v mount >/dev/null; then
  echo "SKIP: a tmpfs for a full disk needs root"
  rm -rf "$work"
  exit 77
fi
source "$(dirname "$0")/radicale.sh"
disk="$work/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=1m tmpfs "$disk" || { echo "SKIP: cannot mount a tmpfs"; exit 77; }
trap 'umount "$disk"; stop_radicale; rm -rf "$work"' EXIT

# One event of the phone's whose rule no line holds: every other day for a year, a dated line each.
long="$(printf 'an appointment with a long description%.0s' 1 2)"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\nUID:every-other-day-with-a-long-uid-0123456789\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:%s\r\nDTSTART;VALUE=DATE:20270104\r\nRRULE:FREQ=DAILY;INTERVAL=2;COUNT=180\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
  "$long" >"$work/event.ics"
dav put "${calendar}phone.ics" "$work/event.ics"

schedule="$disk/yotei.dat"
printf '2027/01/04,here before\r\n' >"$schedule"
cp "$schedule" "$work/before"
# Room for the new schedule beside the old one, not for the record after it.
free_kb=$(( $(df -k --output=avail "$disk" | tail -1) ))
dd if=/dev/zero of="$disk/filler" bs=1k count=$((free_kb - 24)) status=none 2>/dev/null
env HOME="$home" "$bin/planedt" --sync "$calendar" "$schedule" >"$work/out" 2>"$work/err"
status=$?
[[ "$status" == 1 ]] || fail "full disk: exit status $status, wanted 1"
grep -q "^planedt: sync failed: cannot write $disk/yotei\.[a-z]*: the disk is full; " "$work/err" ||
  { fail "full disk: the reason is not said"; cat "$work/err"; }
if cmp -s "$schedule" "$work/before"; then
  grep -q "yotei.dat was not changed" "$work/err" || { fail "the schedule as it was, but not said so"; cat "$work/err"; }
else
  grep -q "holds the sync's changes" "$work/err" || { fail "the schedule changed, but the message says otherwise"; cat "$work/err"; }
fi
[[ ! -e "$disk/yotei.dav" ]] || fail "a sync's record was written on a failed sync"

# With room again the same sync goes through, and each of the dated lines comes down once.
rm -f "$disk/filler"
env HOME="$home" "$bin/planedt" --sync "$calendar" "$schedule" >"$work/out" 2>"$work/err"
status=$?
expect_summary "up 0, down 1, deleted 0, conflicts 0" "the sync with room again (its line went up in the first)"
[[ "$(grep -c 'appointment' "$schedule")" == 180 ]] || fail "not 180 dated lines: $(grep -c appointment "$schedule")"
end_checks "a sync on a full disk"
