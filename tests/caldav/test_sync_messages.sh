#!/bin/bash
# The sync's one line of failure names the cause: no ~/.netrc at all, no entry in it for the
# server's host, a directory at its name, a URL with no collection, a schedule or a record that
# is a link to nothing, something else at the name of the sync's lock. Each is exit status 1 and
# leaves the schedule and the record as they were; put right, the same sync goes through.
set -u
bin="$1"
work="$(mktemp -d)"
source "$(dirname "$0")/sync_checks.sh"
source "$(dirname "$0")/radicale.sh"
mkdir "$work/here"
schedule="$work/here/yotei.dat"
printf '2099/01/05,dentist\r\n' >"$schedule"
url="$calendar"
sync() {
  status=0
  env HOME="$home" "$bin/planedt" --sync "$url" "$schedule" >"$work/out" 2>"$work/err" || status=$?
}
sync
expect_summary "up 1, down 0, deleted 0, conflicts 0" "the first sync"
cp "$home/.netrc" "$work/netrc"

netrc="$home/.netrc"
# break_it WHAT and mend_it WHAT: each case's fault made, and put right.
break_it() {
  case "$1" in
    "no .netrc") rm "$netrc" ;;
    "no entry for the host") sed -i 's/127\.0\.0\.1/dav.example/' "$netrc" ;;
    "a directory at .netrc") mv "$netrc" "$work/netrc.file" && mkdir "$netrc" ;;
    "no collection at the URL") url="$server/$user/nothere/" ;;
    "a record that is a link to nothing") mv "$work/here/yotei.dav" "$work/record" && ln -s "$work/gone/yotei.dav" "$work/here/yotei.dav" ;;
    "a directory at the sync's lock") rm -f "$work/here/yotei.dlk" && mkdir "$work/here/yotei.dlk" ;;
  esac
}
mend_it() {
  case "$1" in
    "no .netrc" | "no entry for the host") cp "$work/netrc" "$netrc" ;;
    "a directory at .netrc") rmdir "$netrc" && mv "$work/netrc.file" "$netrc" ;;
    "no collection at the URL") url="$calendar" ;;
    "a record that is a link to nothing") rm "$work/here/yotei.dav" && mv "$work/record" "$work/here/yotei.dav" ;;
    "a directory at the sync's lock") rmdir "$work/here/yotei.dlk" ;;
  esac
}
# WHAT|what the sync put right puts up (none where the failed one had put it already)|the message
cases=(
  "no .netrc|1|the server asks for a user and password, and there is no ~/.netrc ($netrc) to give them"
  "no entry for the host|1|the server asks for a user and password, and there is no entry for 127.0.0.1 in ~/.netrc ($netrc)"
  "a directory at .netrc|1|$netrc is not a file"
  "no collection at the URL|1|there is no calendar at $server/$user/nothere/ (404); the sync makes none"
  "a record that is a link to nothing|0|cannot write $work/here/yotei.dav: it is a link to $work/gone/yotei.dav, which is not there"
  "a directory at the sync's lock|1|cannot take the sync's lock $work/here/yotei.dlk: it is a directory, not a plain file"
)
n=0
for case in "${cases[@]}"; do
  IFS='|' read -r what up wanted <<<"$case"
  n=$((n + 1))
  # A line added here, so that a sync that went on would have put it up.
  printf '2099/02/0%d,%s\r\n' "$n" "$what" >>"$schedule"
  cp "$schedule" "$work/before"
  cp "$work/here/yotei.dav" "$work/record.before"
  break_it "$what"
  sync
  expect_failure "^planedt: sync failed: $wanted" "$what"
  mend_it "$what"
  cmp -s "$schedule" "$work/before" || fail "$what: the schedule was changed"
  cmp -s "$work/here/yotei.dav" "$work/record.before" || fail "$what: the record was changed"
  sync
  expect_summary "up $up, down 0, deleted 0, conflicts 0" "$what, put right"
done

# A schedule that is a link to nothing: the reason, not only its name.
ln -s "$work/gone/yotei.dat" "$work/link.dat"
schedule="$work/link.dat"
sync
expect_failure "^planedt: sync failed: cannot write $work/link.dat: it is a link to $work/gone/yotei.dat, which is not there" \
  "a schedule that is a link to nothing"

end_checks "the sync's messages"
