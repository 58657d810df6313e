#!/bin/bash
# Two syncs of one schedule at once, as a timer's and one started by hand: the second says that it
# waits, waits on the sync's own lock while the first is held in the middle of its requests (the
# schedule meanwhile free for planedt --add), then finds done what the first did and puts up only
# the added line; neither fails. Held past the wait (under faketime, which runs the wait's pauses
# fast), the second says why it did not start and changes nothing.
set -u
bin="$1"
work="$(mktemp -d)"
source "$(dirname "$0")/sync_checks.sh"
source "$(dirname "$0")/radicale.sh"
schedule="$work/yotei.dat"
first_pid=""
trap '[[ -n "$first_pid" ]] && kill -CONT "$first_pid" 2>/dev/null; stop_radicale; rm -rf "$work"' EXIT

# start_held: a sync in the background, stopped at its first request with the sync's lock held;
# standard error in $work/err.first.
start_held() {
  env HOME="$home" QX_PAUSE_AT_STEP=1 "$bin/planedt" --sync "$calendar" "$schedule" 2>"$work/err.first" &
  first_pid=$!
  local tries
  for tries in $(seq 100); do
    [[ "$(ps -o stat= -p "$first_pid")" == T* ]] && return
    sleep 0.1
  done
  fail "the first sync did not stop at its first request"
}
# finish_held: lets the first sync go on and checks that it went through.
finish_held() {   # finish_held SUMMARY WHAT
  kill -CONT "$first_pid"
  wait "$first_pid"
  status=$?
  first_pid=""
  cp "$work/err.first" "$work/err"
  expect_summary "$1" "$2"
}

printf '2099/01/05,dentist\r\nmon,rubbish\r\n' >"$schedule"
start_held
env HOME="$home" "$bin/planedt" --sync "$calendar" "$schedule" 2>"$work/err.second" &
second_pid=$!
for tries in $(seq 100); do
  grep -q "waiting" "$work/err.second" && break
  sleep 0.1
done
grep -q "^planedt: another sync of $schedule is running; waiting for it, 300 s at most\$" "$work/err.second" ||
  { fail "the second sync did not say that it waits"; cat "$work/err.second"; }
kill -0 "$second_pid" 2>/dev/null || fail "the second sync did not wait"
# The editor's lock is not the sync's: a line is added while both syncs are under way.
env LC_ALL=C.UTF-8 "$bin/planedt" --add "2099/08/01,fireworks" "$schedule" || fail "planedt --add failed during the syncs"
finish_held "up 2, down 0, deleted 0, conflicts 0" "the first sync"
wait "$second_pid"
status=$?
cp "$work/err.second" "$work/err"
expect_summary "up 1, down 0, deleted 0, conflicts 0" "the second sync"
[[ "$(grep -c '^planedt: ' "$work/err")" == 2 ]] || { fail "the second sync said more than the wait and its summary"; cat "$work/err"; }
[[ "$(dav summaries "$calendar")" == $'dentist\nfireworks\nrubbish' ]] || { fail "the server differs"; dav summaries "$calendar"; }

# Held past the whole wait: one line that says why, exit 1, nothing changed; with --quiet the
# wait itself is not said. The held sync then goes through.
printf '2099/09/09,later\r\n' >>"$schedule"
start_held
cp "$schedule" "$work/before"
cp "$work/yotei.dav" "$work/record.before"
status=0
# Through libfaketime itself: the faketime wrapper's semaphore can collide with one another run left.
faketime_lib="$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -1)"
[[ -n "$faketime_lib" ]] || { echo "SKIP: libfaketime (Debian faketime) is not installed"; exit 77; }
env HOME="$home" LD_PRELOAD="$faketime_lib" FAKETIME="+0 x200" NO_FAKE_STAT=1 "$bin/planedt" --quiet --sync "$calendar" "$schedule" \
  2>"$work/err" || status=$?
expect_failure "^planedt: sync failed: another sync of $schedule kept on for 300 s; this one did not start; .* was not changed\$" \
  "held past the wait"
cmp -s "$schedule" "$work/before" || fail "held past the wait: the schedule was changed"
cmp -s "$work/yotei.dav" "$work/record.before" || fail "held past the wait: the record was changed"
finish_held "up 1, down 0, deleted 0, conflicts 0" "the held sync after the other gave up"

end_checks "two syncs at once"
