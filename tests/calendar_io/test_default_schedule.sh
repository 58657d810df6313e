#!/bin/bash
# Which schedule planedt's command-line modes take without SCHEDULE: the launcher's in the demo
# home and in an installed copy's fresh home, where the editor keeps yotei.dat; a default schedule
# not made yet is empty to --agenda, --due and --search, so the README's cron line runs clean.
set -u
bin="$1"
source "$(dirname "$0")/calendar_script.sh"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
unset QX_HOME
today=2027/01/06   # a Wednesday

# run DIR ARGS...: DIR/planedt at 14:50 of $today from DIR; stdout, stderr and status as below.
run() {
  local dir="$1"
  shift
  (cd "$dir" && at "${today//\//-}" 14:50:00 ./planedt "$@") >"$work/out" 2>"$work/err"
  status=$?
}
expect() {   # expect STATUS WHAT: the status, and nothing on standard error
  if [[ "$status" != "$1" ]]; then fail "$2: exit status $status, wanted $1: $(cat "$work/err")"; fi
  if [[ -s "$work/err" ]]; then fail "$2: standard error: $(cat "$work/err")"; fi
}
utf8() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'; }

# The demo home: QX3_MENU.CFG and QX3YOTEI.CFG beside the programs, no yotei.dat.
demo="$work/demo"
bash "$repo/demo/make_home.sh" "$demo" "$today" >/dev/null
ln -s "$bin/planedt" "$demo/planedt"
run "$demo" --agenda
expect 0 "--agenda in the demo home"
grep -q 'デモを試す' "$work/out" && grep -q 'ゴミ出し' "$work/out" ||
  fail "--agenda in the demo home does not show the launcher's schedule: $(cat "$work/out")"
run "$demo" --due 15
expect 0 "--due in the demo home"
grep -q '15:00.*デモを試す' "$work/out" || fail "--due in the demo home: $(cat "$work/out")"
run "$demo" --search 給料
expect 0 "--search in the demo home"
grep -q '^9:\*\*/25,給料日$' "$work/out" || fail "--search in the demo home: $(cat "$work/out")"
run "$demo" --add '2027/01/07,歯医者'
expect 0 "--add in the demo home"
utf8 "$demo/QX3YOTEI.CFG" | tail -1 | grep -qx '2027/01/07,歯医者' || fail "--add did not go to QX3YOTEI.CFG"
run "$demo" --export-ics
expect 0 "--export-ics in the demo home"
grep -q '^SUMMARY:歯医者' "$work/out" || fail "--export-ics does not read QX3YOTEI.CFG"
[[ -e "$demo/yotei.dat" ]] && fail "a mode in the demo home made yotei.dat"
# The editor's own default stays beside it, and --help tells both.
run "$demo" --help
grep -qxF "Without FILE: $demo/yotei.dat" "$work/out" || fail "--help: the editor's default is not yotei.dat"
grep -qF "Without SCHEDULE: $demo/QX3YOTEI.CFG" "$work/out" || fail "--help: the modes' default is not QX3YOTEI.CFG"

# A portable copy without a launcher's configuration keeps yotei.dat for the modes too.
plain="$work/plain"
mkdir "$plain"
ln -s "$bin/planedt" "$plain/planedt"
printf '2027/01/06,ひとり\r\n' | iconv -f UTF-8 -t CP932 >"$plain/yotei.dat"
run "$plain" --agenda
expect 0 "--agenda in a portable copy without QX3_MENU.CFG"
grep -q 'ひとり' "$work/out" || fail "--agenda without QX3_MENU.CFG does not read yotei.dat"
# A schedule named on the command line that is not there is still an error.
run "$plain" --agenda "$plain/nosuch.dat"
[[ "$status" == 2 ]] && grep -q 'cannot read' "$work/err" || fail "a missing named schedule: exit status $status"

# An installed copy on a fresh account: nothing in XDG_CONFIG_HOME, not even the home.
prefix="$work/prefix"
mkdir -p "$prefix/bin" "$prefix/share/qxmenu"
touch "$prefix/share/qxmenu/installed"
ln -s "$bin/planedt" "$prefix/bin/planedt"
export XDG_CONFIG_HOME="$work/config"
for mode in "--agenda" "--agenda 7" "--due" "--due 10" "--due --all-day 600" "--search 会議"; do
  # shellcheck disable=SC2086
  run "$prefix/bin" $mode
  expect 1 "planedt $mode before the schedule is made"
  [[ -s "$work/out" ]] && fail "planedt $mode before the schedule is made printed: $(cat "$work/out")"
done
[[ -e "$XDG_CONFIG_HOME" ]] && fail "a reading mode made $XDG_CONFIG_HOME"

# A home with calendars beside a schedule not made yet: theirs are listed all the same.
cals="$work/cals"
mkdir "$cals"
printf 'work,file:work.dat\r\n' >"$cals/QX3_CALS.CFG"
printf '2027/01/06@15:00,会議\r\n' | iconv -f UTF-8 -t CP932 >"$cals/work.dat"
QX_HOME="$cals" run "$prefix/bin" --agenda
expect 0 "--agenda with a calendar beside a schedule not made yet"
grep -q '\[work\] 15:00 *会議' "$work/out" || fail "the calendar beside a missing schedule: $(cat "$work/out")"

# The README's cron line, with a notify-send that records its calls: clean before the schedule
# is made, and one notice once an entry is due.
mkdir "$work/tools"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$work/notices" >"$work/tools/notify-send"
chmod +x "$work/tools/notify-send"
cron_line() {
  (cd "$work" && PATH="$prefix/bin:$work/tools:$PATH" at "${today//\//-}" 14:50:00 \
    bash -o pipefail -c "planedt --due 10 | xargs -r -d '\n' -n1 notify-send") >"$work/out" 2>"$work/err"
  status=$?
}
cron_line
[[ "$status" == 1 && ! -s "$work/err" && ! -e "$work/notices" ]] ||
  fail "the cron line on a fresh install: status $status, $(cat "$work/err")"
run "$prefix/bin" --add '2027/01/06@14:55,会議'
expect 0 "--add on a fresh install"
[[ -f "$XDG_CONFIG_HOME/qxmenu/QX3YOTEI.CFG" ]] || fail "--add on a fresh install did not make the launcher's schedule"
cron_line
[[ "$status" == 0 && ! -s "$work/err" ]] || fail "the cron line with an entry due: status $status, $(cat "$work/err")"
[[ "$(cat "$work/notices" 2>/dev/null)" == *"14:55"*"会議"* ]] || fail "the cron line told: $(cat "$work/notices" 2>/dev/null)"

exit $((failures > 0))
