#!/bin/bash
# The launcher with three calendars beside its schedule (QX3_CALS.CFG): the day panel and the
# coming list take their entries after the schedule's in the list's order, the calendars' entries
# are told by the reminder like the schedule's, and a calendar whose file is missing is named once on
# line 25 while the others still show.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"
command -v faketime >/dev/null 2>&1 || { echo "faketime is not installed" >&2; exit 77; }
tmx_home qxmenu
mkdir -p "$home/cals"
sjis() { iconv -f UTF-8 -t CP932 | sed 's/$/\r/'; }
sjis >"$home/QX3YOTEI.CFG" <<'TXT'
12/21@11:00,歯医者
12/23,大掃除
TXT
sjis >"$home/work.dat" <<'TXT'
mon@10:12,定例会議
2026/12/22@09:30,出張
TXT
sjis >"$home/cals/family.dat" <<'TXT'
12/21,母の誕生日
12/24,クリスマス会
TXT
sjis >"$home/cals/club.dat" <<'TXT'
2026/12/21@19:00-21:00,練習
TXT
sjis >"$home/QX3_CALS.CFG" <<'TXT'
; the calendars beside my own
work,file:work.dat
family,ics:https://cal.example/family.ics
club,caldav:https://dav.example/club/
TXT

# 2026-12-21 is a Monday; the clock runs from three seconds before 10:02.
tmx_start bash -c 'export QX_REMIND=10; faketime "2026-12-21 10:01:57" "$1/qxmenu"' run "$home"
tmx_wait_for "今 日 の予定"
tmx_expect "the schedule's entry first" "歯医者" "$(tmx_text 15 51 6)"
tmx_expect "then the work calendar's" "定例会議" "$(tmx_text 16 51 8)"
tmx_expect "then the family calendar's" "母の誕生日" "$(tmx_text 17 51 10)"
tmx_expect "then the club's" "練習" "$(tmx_text 18 51 4)"
tmx_expect "nothing more today" "" "$(tmx_text 19 51 29 | tr -d ' ')"
tmx_expect "no problem named" "" "$(tmx_row 25 | grep -o 'left out' || true)"

# The reminder tells the calendars' entries as the schedule's: the day's first, then the one due.
tmx_wait_for "今日 母の誕生日"
tmx_keys Down
tmx_wait_gone "今日 母の誕生日"
tmx_wait_for "まもなく 10:12 定例会議" 15
tmx_keys Down
tmx_wait_gone "まもなく"

tmx_type /
tmx_wait_for "明 日 の予定"
tmx_expect "tomorrow's work trip" "出張" "$(tmx_text 15 51 4)"

tmx_type o
tmx_wait_for "今後の予定"
tmx_expect "today: the schedule's" "12/21 歯医者" "$(tmx_text 5 5 12)"
tmx_expect "today: the family's after it" "      母の誕生日" "$(tmx_text 6 5 16)"
tmx_expect "today: the club's" "      練習" "$(tmx_text 7 5 10)"
tmx_expect "tomorrow: the work calendar's" "12/22 出張" "$(tmx_text 8 5 10)"
tmx_expect "the schedule's yearly entry" "12/23 大掃除" "$(tmx_text 9 5 12)"
tmx_expect "the family's Christmas" "12/24 クリスマス会" "$(tmx_text 10 5 18)"
tmx_keys Space
tmx_wait_gone "今後の予定"
tmx_type q
tmx_wait_exit >/dev/null
[[ ! -e "$home/QX3YOTEI.TMP" ]] || tmx_fail "the schedule cache was left behind"

# The club's copy gone: it is named on line 25 until a key, the others still show.
rm "$home/cals/club.dat"
tmux -L "$TMX_SOCKET" kill-server
tmx_start bash -c 'faketime "2026-12-21 08:00:00" "$1/qxmenu"' run "$home"
tmx_wait_for "calendar club left out: cannot read"
tmx_expect "the others still show" "母の誕生日" "$(tmx_text 17 51 10)"
tmx_expect "the club's entry is not shown" "" "$(tmx_screen | grep -o 練習 || true)"
tmx_keys Down
tmx_wait_gone "calendar club left out"
tmx_type q
tmx_wait_exit >/dev/null
echo "ok"
