#!/bin/bash
# The launcher on Monday 2026-09-21 at 10:30: the calendar with the holidays of that September and
# today reversed, the day panel by the time of day, "/" through the three days, the month rolled
# and brought back, and the coming schedule list.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"
command -v faketime >/dev/null 2>&1 || { echo "faketime is not installed" >&2; exit 77; }

HOME_DIR="$TMX_DIR/home"
mkdir -p "$HOME_DIR"
cp "$BIN/qxmenu" "$HOME_DIR/qxmenu"
printf '%s\r\n' '09/21@10:00-11:00,running' '#09/21,important' '09/21@11:00,later' \
  '09/21@09:00-10:00,ended' '09/22,tomorrow' 'mon,weekly' '2026/09/23@12:00,the day after' \
  '10/01,october' >"$HOME_DIR/QX3YOTEI.CFG"

# The exit code goes to a file: the pane's own record of it can be lost when the pty closes first.
tmx_start bash -c 'faketime "2026-09-21 10:30:00" "$1/qxmenu"; echo $? >"$1/exit-code"' run "$HOME_DIR"
tmx_wait_for "カレンダー 2026年 9月"

# Attributes of a cell's text in a captured row: an SGR code, then (after other codes) the text.
has_attr() { grep -cE $'\e\\['"$1"$'m(\e\\[[0-9;]*m)*'"$2" || true; }

tmx_expect "weekday names" "Sun Mon Tue Wed Thu Fri Sat" "$(tmx_text 6 52 27)"
tmx_expect "first week, 1 under Tue" "          1   2   3   4   5 " "$(tmx_text 7 52 28)"
tmx_expect "the week of the holidays" "  20  21  22  23  24  25  26 " "$(tmx_text 10 51 29)"
row10="$(tmx_row_attrs 10)"
tmx_expect "today, a holiday, reversed" 1 "$(has_attr 7 21 <<<"$row10")"
tmx_expect "today in red" 1 "$(has_attr 31 21 <<<"$row10")"
tmx_expect "the citizens' holiday in red" 1 "$(has_attr 31 22 <<<"$row10")"
tmx_expect "the equinox in red" 1 "$(has_attr 31 23 <<<"$row10")"
tmx_expect "the 24th white" 0 "$(has_attr 31 24 <<<"$row10")"
tmx_expect "only today reversed" 1 "$(for r in 7 8 9 10 11 12; do tmx_row_attrs $r; done | grep -c $'\e\\[7m' || true)"

tmx_expect "panel title" " 今 日 の予定 " "$(tmx_text 14 53 14)"
tmx_expect "running appointment" "running" "$(tmx_text 15 51 7)"
tmx_expect "it blinks" 1 "$(tmx_row_attrs 15 | has_attr 5 running)"
tmx_expect "important entry" "important" "$(tmx_text 16 51 9)"
tmx_expect "it is red" 1 "$(tmx_row_attrs 16 | has_attr 31 important)"
tmx_expect "a coming appointment" "later" "$(tmx_text 17 51 5)"
tmx_expect "the weekly entry" "weekly" "$(tmx_text 18 51 6)"
tmx_expect "the ended appointment is gone" "" "$(tmx_screen | grep -o ended || true)"

tmx_type /
tmx_wait_for "明 日 の予定"
tmx_expect "tomorrow's entry" "tomorrow " "$(tmx_text 15 51 9)"
tmx_expect "nothing else tomorrow" "                             " "$(tmx_text 16 51 29)"
tmx_type /
tmx_wait_for "明後日の予定"
tmx_expect "the day after's entry" "the day after" "$(tmx_text 15 51 13)"
tmx_type /
tmx_wait_for "今 日 の予定"
tmx_expect "today again" "running" "$(tmx_text 15 51 7)"

tmx_keys PageDown
tmx_wait_for "カレンダー 2026年10月"
tmx_expect "October starts on a Thursday" "                  1   2   3 " "$(tmx_text 7 52 28)"
tmx_expect "no reversed day in October" 0 "$(for r in 7 8 9 10 11 12; do tmx_row_attrs $r; done | grep -c $'\e\\[7m' || true)"
tmx_expect "Sports Day, the 12th, in red" 1 "$(tmx_row_attrs 9 | has_attr 31 12)"
tmx_keys Home
tmx_wait_for "カレンダー 2026年 9月"
tmx_keys PageUp
tmx_wait_for "カレンダー 2026年 8月"
tmx_expect "Mountain Day in red" 1 "$(tmx_row_attrs 9 | has_attr 31 11)"
tmx_keys Home
tmx_wait_for "カレンダー 2026年 9月"

tmx_type o
tmx_wait_for "今後の予定"
tmx_expect "today first, the weekly entry left out" " 9/21 running" "$(tmx_text 5 5 13)"
tmx_expect "second entry of today" "      important" "$(tmx_text 6 5 15)"
tmx_expect "an ended appointment is still listed" "      ended" "$(tmx_text 8 5 11)"
tmx_expect "tomorrow" " 9/22 tomorrow" "$(tmx_text 9 5 14)"
tmx_expect "the day after" " 9/23 the day after" "$(tmx_text 10 5 19)"
tmx_expect "a day without entries" " 9/24 なし" "$(tmx_text 11 5 10)"
tmx_expect "the first of October" "10/01 october" "$(tmx_text 18 5 13)"
tmx_expect "the last of the 19 days" "10/06 なし" "$(tmx_text 23 5 10)"
tmx_keys Space
tmx_wait_gone "今後の予定"

tmx_type q
tmx_wait_exit >/dev/null
tmx_expect "quit exit code" 1 "$(cat "$HOME_DIR/exit-code")"
[[ ! -e "$HOME_DIR/QX3YOTEI.TMP" ]] || tmx_fail "the schedule cache was left behind"

# At midnight the calendar comes back to the current month with the new day reversed, and the
# cache is built again for the new day.
tmux -L "$TMX_SOCKET" kill-server
tmx_start bash -c 'faketime "2026-09-21 23:59:57" "$1/qxmenu"' run "$HOME_DIR"
tmx_wait_for "カレンダー 2026年 9月"
tmx_keys PageDown
tmx_wait_for "カレンダー 2026年10月"
tmx_wait_for "2026/09/22(tue)" 10
tmx_wait_for "カレンダー 2026年 9月" 5
row10="$(tmx_row_attrs 10)"
tmx_expect "the new day reversed" 1 "$(has_attr 7 22 <<<"$row10")"
tmx_expect "yesterday no longer" 0 "$(has_attr 7 21 <<<"$row10")"
tmx_expect "the new day's entry in the panel" "tomorrow" "$(tmx_text 15 51 8)"
tmx_type q
tmx_wait_exit >/dev/null
echo "ok"
