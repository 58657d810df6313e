#!/bin/bash
# A real qx: an entry whose command line holds terminal commands (ESC sequences that would turn the
# screen green and clear it) is not run, and qx shows it with visible escapes until Return; Ctrl-C
# and Ctrl-\ in the launcher end qx with 128 + the signal and the terminal put back.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

tmx_home qxmenu qx
printf '%s\r\n' '[Config]' 'SaverTime=0' '[Program]' 'Title[0]=Green' \
  "Program[0]=nosuchprog"$'\e'"[42mGREEN"$'\e'"[2J" 'Title[1]=Plain' 'Program[1]=true' >"$home/QX3_MENU.CFG"

tmx_start_shell
tmx_run "cd $(printf '%q' "$home") && echo marker-before-qx && ./qx; echo \"qx exit=\$?\""
tmx_wait_for "Quix MENU"
tmx_wait_for "1. Green"
tmx_keys Enter
tmx_wait_for "a control character, not run"
tmx_wait_for 'nosuchprog\x1b[42mGREEN\x1b[2J'
tmx_wait_for "press Return"
sleep 0.5
tmx_screen | grep -qF "marker-before-qx" || tmx_fail "the screen was cleared before the message"
for row in $(seq 1 25); do
  if tmx_row_attrs "$row" | grep -qP '\e\[[0-9;]*42m'; then tmx_fail "row $row turned green"; fi
done
tmx_expect "qx waits for Return on the normal screen" 0 "$(tmx_format '#{alternate_on}')"
tmx_keys Enter
tmx_wait_for "Quix MENU"
tmx_wait_for "1. Green"

# Ctrl-C and Ctrl-\ in the launcher end qx itself, with the signal's status.
tmx_keys C-c
tmx_wait_for "qx exit=130"
tmx_assert_sane
tmx_run "clear; ./qx; echo \"qx exit=\$?\""
tmx_wait_for "Quix MENU"
tmx_keys 'C-\'
tmx_wait_for "qx exit=131"
tmx_assert_sane
# A launch in between does not change that: the launcher started again answers the same way.
tmx_run "clear; ./qx; echo \"qx exit=\$?\""
tmx_wait_for "Quix MENU"
tmx_keys Down Enter
tmx_wait_for "Quix MENU"
tmx_wait_for "2. Plain"
tmx_keys C-c
tmx_wait_for "qx exit=130"
tmx_assert_sane
echo "qx controls and signals: ok"
