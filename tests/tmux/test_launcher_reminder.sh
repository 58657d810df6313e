#!/bin/bash
# The launcher's reminder in a terminal: with QX_REMIND=10 a 10:12 entry is told on the bottom row
# when the clock reaches 10:02, with the terminal's bell; QX_REMIND_COMMAND runs with the entry in
# its environment and its output stays off the screen; a key takes the line away.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"
command -v faketime >/dev/null 2>&1 || { echo "faketime is not installed" >&2; exit 77; }
tmx_home qxmenu
printf 'mon@10:12,会議\r\nmon@10:30,later\r\n' | iconv -f UTF-8 -t CP932 >"$home/QX3YOTEI.CFG"

# 2026-12-21 is a Monday; the clock runs from three seconds before 10:02.
tmx_start bash -c 'export QX_REMIND=10
  export QX_REMIND_COMMAND="echo \"\$QX_REMIND_TIME \$QX_REMIND_TEXT\" >>\"$1/told\"; echo ON-THE-SCREEN"
  faketime "2026-12-21 10:01:57" "$1/qxmenu"' run "$home"
tmx_record_start "$TMX_DIR/output"
tmx_wait_for "今 日 の予定"
! tmx_row 25 | grep -qF "まもなく" || tmx_fail "told before its minute"
tmx_wait_for "まもなく 10:12 会議" 15
tmx_reversed 25 "まもなく 10:12 会議" || tmx_fail "the line is not in reverse: $(tmx_row_attrs 25 | od -c | head -3)"
tmx_wait_file "$home/told" "10:12 会議"
tmx_record_stop
grep -q $'\a' "$TMX_DIR/output" || tmx_fail "the bell did not ring"
! tmx_screen | grep -qF "ON-THE-SCREEN" || tmx_fail "the command's output reached the screen"

tmx_keys Down
tmx_wait_gone "まもなく"
tmx_expect "told once" 1 "$(grep -c "10:12" "$home/told")"
tmx_keys q
tmx_wait_exit >/dev/null
