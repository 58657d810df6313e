# Run by test_sync_table_SERVER.sh with the build's bin and the server's name: the sync's table
# of scenarios against that real server, then the same with a fault-injecting proxy in front of
# it. After each row both sides are compared with what they should hold, and what is lost,
# doubled or wrong is counted and printed as a row of the table; any count but 0 fails.
set -u
bin="$1"
dav_server="$2"
work="$(mktemp -d)"
source "$(dirname "$0")/sync_checks.sh"
source "$(dirname "$0")/dav_server.sh"
proxy_pid=""
trap '[[ -n "$proxy_pid" ]] && kill "$proxy_pid" 2>/dev/null; stop_server; rm -rf "$work"' EXIT

schedule="$work/yotei.dat"
sjis() { iconv -f UTF-8 -t CP932 | sed 's/$/\r/'; }
shown() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'; }
url="$calendar"
sync() {
  env HOME="$home" "$bin/planedt" --sync "$url" "$schedule" >"$work/out" 2>"$work/err"
  status=$?
}
# event UID SUMMARY YYYYMMDD: an all-day event as a phone makes it, put at HREF.
put_event() {   # put_event HREF UID SUMMARY YYYYMMDD
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:%s\r\nDTSTART;VALUE=DATE:%s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    "$2" "$3" "$4" >"$work/event.ics"
  dav put "$1" "$work/event.ics"
}
# The UID of the event that planedt put at an href.
uid_of() { basename "$1" .ics | sed 's/-planedt$/@planedt/'; }
edit_here() {   # edit_here SED-SCRIPT: the schedule changed as an editor would change it
  shown "$schedule" | sed "$1" | sjis >"$work/edited" && mv "$work/edited" "$schedule"
}

# tally WANTED ACTUAL: "lost doubled wrong" of the lines of ACTUAL against those of WANTED, each
# line counted as often as it stands there.
tally() {
  awk 'FNR == NR { want[$0]++; next } { have[$0]++ }
       END { for (l in want) { if (have[l] < want[l]) lost += want[l] - have[l]; else doubled += have[l] - want[l] }
             for (l in have) if (!(l in want)) wrong += have[l]
             printf "%d %d %d\n", lost, doubled, wrong }' "$1" "$2"
}
printf '%-44s %-9s %5s %8s %6s\n' "scenario" "server" "lost" "doubled" "wrong" >"$work/table"
# row WHAT: both sides against $work/want.here (the schedule's lines) and $work/want.there (the
# server's SUMMARYs), counted into one row; a count but 0 fails.
row() {
  shown "$schedule" >"$work/have.here"
  dav summaries "$calendar" >"$work/have.there"
  read -r lost_here doubled_here wrong_here < <(tally "$work/want.here" "$work/have.here")
  read -r lost_there doubled_there wrong_there < <(tally "$work/want.there" "$work/have.there")
  local lost=$((lost_here + lost_there)) doubled=$((doubled_here + doubled_there)) wrong=$((wrong_here + wrong_there))
  printf '%-44s %-9s %5d %8d %6d\n' "$1" "$dav_server" "$lost" "$doubled" "$wrong" >>"$work/table"
  if ((lost + doubled + wrong > 0)); then
    fail "$1: lost $lost, doubled $doubled, wrong $wrong"
    diff -u "$work/want.here" "$work/have.here"
    diff -u "$work/want.there" "$work/have.there"
  fi
}
want() {   # want here|there < the lines that side should hold
  cat >"$work/want.$1"
}

# A first sync: lines here, events there, and one event there the same as a line here.
sjis >"$schedule" <<'TXT'
2099/01/05,dentist
mon,rubbish
12/31@10:00-11:00,cleaning
; a note that is no entry
TXT
put_event "${calendar}phone-1.ics" phone-1 "from the phone" 20990210
put_event "${calendar}phone-twin.ics" phone-twin dentist 20990105
sync
expect_summary "up 2, down 1, deleted 0, conflicts 0" "first sync"
want here <<'TXT'
2099/01/05,dentist
mon,rubbish
12/31@10:00-11:00,cleaning
; a note that is no entry
2099/02/10,from the phone
TXT
want there <<'TXT'
cleaning
dentist
from the phone
rubbish
TXT
row "first sync (one event the same as a line)"

# Nothing new: neither side changes at all (a change would be wrong).
cp "$schedule" "$work/schedule.before"
dav hrefs "$calendar" >"$work/hrefs.before"
sync
expect_summary "up 0, down 0, deleted 0, conflicts 0" "nothing new"
cmp -s "$schedule" "$work/schedule.before" || fail "nothing new: the schedule was rewritten"
dav hrefs "$calendar" | diff -u "$work/hrefs.before" - || fail "nothing new: the server was changed"
row "nothing new"

# Changes on both sides: a line changed and one added here, an event changed and one added there.
edit_here 's|^2099/01/05,dentist$|2099/01/06,dentist moved|; $a 2099/08/01,fireworks'
put_event "${calendar}phone-1.ics" phone-1 "from the phone later" 20990211
put_event "${calendar}phone-3.ics" phone-3 "new year party" 20990115
sync
expect_summary "up 2, down 2, deleted 1, conflicts 0" "changes on both sides"
want here <<'TXT'
2099/01/06,dentist moved
mon,rubbish
12/31@10:00-11:00,cleaning
; a note that is no entry
2099/02/11,from the phone later
2099/08/01,fireworks
2099/01/15,new year party
TXT
want there <<'TXT'
cleaning
dentist moved
fireworks
from the phone later
new year party
rubbish
TXT
row "changes on both sides"

# A conflict: one entry changed on both sides; both versions are kept on both.
cleaning="$server$(dav href-of "$calendar" cleaning)"
edit_here 's|^12/31@10:00-11:00,cleaning$|12/30@10:00-11:00,cleaning|'
put_event "$cleaning" "$(uid_of "$cleaning")" "cleaning (moved)" 20991229
sync
expect_summary "up 1, down 1, deleted 0, conflicts 1" "a conflict"
sed -i 's|^12/31@10:00-11:00,cleaning$|12/30@10:00-11:00,cleaning|; $a 2099/12/29,cleaning (moved)' "$work/want.here"
printf 'cleaning (moved)\n' >>"$work/want.there"
sort -o "$work/want.there" "$work/want.there"
row "a conflict (changed on both sides)"

# yotei.dav lost, with a line added here meanwhile: a first sync again, nothing doubled or deleted.
rm "$work/yotei.dav"
edit_here '$a 2099/09/09,after the loss'
sync
expect_summary "up 1, down 0, deleted 0, conflicts 0" "yotei.dav lost"
echo "2099/09/09,after the loss" >>"$work/want.here"
echo "after the loss" >>"$work/want.there"
sort -o "$work/want.there" "$work/want.there"
row "yotei.dav lost"

# Deleted here and deleted there: gone from both.
edit_here '/^mon,rubbish$/d'
dav delete "$server$(dav href-of "$calendar" "new year party")"
sync
expect_summary "up 0, down 0, deleted 2, conflicts 0" "deleted on both sides"
sed -i '/^mon,rubbish$/d; /new year party$/d' "$work/want.here"
sed -i '/^rubbish$/d; /^new year party$/d' "$work/want.there"
row "deleted here and deleted there"

# A URL with no collection: said so, nothing changed.
cp "$schedule" "$work/schedule.before"
url="$(collection_url nothere)"
sync
expect_failure "there is no calendar at $url (404)" "no collection"
cmp -s "$schedule" "$work/schedule.before" || fail "no collection: the schedule was changed"
url="$calendar"

# The same server behind the fault proxy. Each fault comes in a sync with work both ways (a line
# new here, an event new there, and a line deleted here unless the fault is to hit a PUT first):
# the sync fails with the fault's one line and leaves the schedule as it was, or goes through;
# then a sync without the fault, and both sides are counted.
echo pass >"$work/mode"
python3 "$(dirname "$0")/fault_proxy.py" "$work/port" "$server" "$work/mode" "$work/requests" &
proxy_pid=$!
for tries in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.1; done
url="http://127.0.0.1:$(cat "$work/port")${calendar#"$server"}"
# The record is of the direct URL: through the proxy's, the first sync matches all and changes nothing.
cp "$schedule" "$work/schedule.before"
sync
expect_summary "up 0, down 0, deleted 0, conflicts 0" "the proxy's URL"
cmp -s "$schedule" "$work/schedule.before" || fail "the proxy's URL: the schedule was changed"
row "first sync by another URL (the proxy's)"
n=0
for case in "500-writes:delete:the server failed (.*HTTP 500)" \
            "500-after-write:keep:the server failed (.*HTTP 500)" \
            "412-once:delete:" \
            "cut-listing:delete:the server.s answer was cut short" \
            "silent-writes:delete:the server did not answer within 30 s"; do
  mode="${case%%:*}"
  case="${case#*:}"
  deletion="${case%%:*}"
  wanted="${case#*:}"
  n=$((n + 1))
  edit_here "\$a 2099/10/0$n,fault $n here"
  echo "2099/10/0$n,fault $n here" >>"$work/want.here"
  echo "fault $n here" >>"$work/want.there"
  put_event "${calendar}fault-$n.ics" "fault-$n" "fault $n there" "2099110$n"
  echo "2099/11/0$n,fault $n there" >>"$work/want.here"
  echo "fault $n there" >>"$work/want.there"
  if [[ "$deletion" == delete ]]; then
    # The line the step before added, there on both sides now.
    gone="$( ((n == 1)) && echo "2099/09/09,after the loss" || echo "2099/10/0$((n - 1)),fault $((n - 1)) here")"
    edit_here "\\|^$gone\$|d"
    sed -i "\\|^$gone\$|d" "$work/want.here"
    sed -i "/^${gone#*,}\$/d" "$work/want.there"
  fi
  sort -o "$work/want.there" "$work/want.there"
  cp "$schedule" "$work/schedule.before"
  echo "$mode" >"$work/mode"
  sync
  if [[ -n "$wanted" ]]; then
    expect_failure "^planedt: sync failed: $wanted" "$mode"
    cmp -s "$schedule" "$work/schedule.before" || fail "$mode: the schedule was changed by a failed sync"
  else
    [[ "$status" == 0 ]] || { fail "$mode: exit status $status"; cat "$work/err"; }
  fi
  echo pass >"$work/mode"
  sync
  [[ "$status" == 0 ]] || { fail "$mode, then without it: exit status $status"; cat "$work/err"; }
  row "proxy: $mode, then without it"
done

cat "$work/table"
end_checks "the sync's table on $dav_server"
