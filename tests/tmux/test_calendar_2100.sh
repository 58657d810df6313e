#!/bin/bash
# The launcher on Tuesday 2100-01-05, past the years of any fitted table: the law's holidays in
# red as in any year (New Year's Day, Coming of Age Day on the second Monday, National Foundation
# Day and the Emperor's Birthday in February), the working days white.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"
command -v faketime >/dev/null 2>&1 || { echo "faketime is not installed" >&2; exit 77; }

tmx_home qxmenu
tmx_start bash -c 'cd "$1" && faketime "2100-01-05 09:00:00" ./qxmenu' run "$home"
tmx_wait_for "カレンダー 2100年 1月"

# Attributes of a cell's text in a captured row: an SGR code, then (after other codes) the text
# and no further digit.
has_attr() { grep -cE $'\e\\['"$1"$'m(\e\\[[0-9;]*m)*'"$2"'($|[^0-9])' || true; }

tmx_expect "January 2100 starts on a Friday" "                      1   2 " "$(tmx_text 7 52 28)"
tmx_expect "New Year's Day in red" 1 "$(tmx_row_attrs 7 | has_attr 31 ' ?1')"
tmx_expect "the 2nd, a Saturday, white" 0 "$(tmx_row_attrs 7 | has_attr 31 ' ?2')"
tmx_expect "the week of today" "   3   4   5   6   7   8   9 " "$(tmx_text 8 51 29)"
tmx_expect "Sunday the 3rd in red" 1 "$(tmx_row_attrs 8 | has_attr 31 ' ?3')"
tmx_expect "the 4th white" 0 "$(tmx_row_attrs 8 | has_attr 31 ' ?4')"
tmx_expect "today reversed" 1 "$(tmx_row_attrs 8 | has_attr 7 ' ?5')"
tmx_expect "Coming of Age Day, the 11th, in red" 1 "$(tmx_row_attrs 9 | has_attr 31 11)"
tmx_expect "the 12th white" 0 "$(tmx_row_attrs 9 | has_attr 31 12)"

tmx_keys PageDown
tmx_wait_for "カレンダー 2100年 2月"
tmx_expect "February 2100 starts on a Monday" "      1   2   3   4   5   6 " "$(tmx_text 7 52 28)"
tmx_expect "National Foundation Day, the 11th, in red" 1 "$(tmx_row_attrs 8 | has_attr 31 11)"
tmx_expect "the 10th white" 0 "$(tmx_row_attrs 8 | has_attr 31 10)"
tmx_expect "the Emperor's Birthday, the 23rd, in red" 1 "$(tmx_row_attrs 10 | has_attr 31 23)"
tmx_expect "the 22nd white" 0 "$(tmx_row_attrs 10 | has_attr 31 22)"
tmx_keys Home
tmx_wait_for "カレンダー 2100年 1月"
tmx_keys q
echo "calendar of 2100: ok"
