#!/bin/bash
# What a terminal sends besides keys never acts as a key: mouse reports, overlong control
# sequences and strings leave the launcher's screen as it was and launch nothing. Ctrl-L repaints
# a scribbled pane in both programs; after Ctrl-Z and fg each program repaints itself, and the
# launcher draws nothing over the editor it runs from f·1 until the editor has ended.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

tmx_home qxmenu planedt
printf '%s\r\n' '[Config]' 'SaverTime=600' '' '[Program]' 'Title[0]=First' 'Program[0]=true' \
  'Title[1]=Second' 'Program[1]=true' '' >"$home/QX3_MENU.CFG"

# The screen without the title bar's running clock.
screen_without_clock() { tmx_screen | sed '2d'; }

# Writes straight to the pane's terminal, as another program's stray output would.
scribble() { printf '\e[5;10HSCRIBBLE\e[20;1HSCRIBBLE' >"$(tmx_format '#{pane_tty}')"; }

hex() { printf '%s' "$1" | od -An -tx1 | tr -s ' \n' ' '; }
send_bytes() {
  # shellcheck disable=SC2046
  tmx send-keys -t main -H $(hex "$1")
}

tmx_start_shell
# The launcher alone on the command line, so that a stop of it stops the line.
tmx_run "cd $(printf '%q' "$home")"
tmx_run "./qxmenu"
tmx_wait_for "Quix MENU"
tmx_wait_for "1. First"
before="$(screen_without_clock)"

# An old-style mouse press at (1,1) and a release at column 17, a control sequence of 40 digits
# and one of 600, an OSC ended by BEL and one ended by ESC backslash, a DCS.
send_bytes $'\e[M !!'
send_bytes $'\e[M#1!'
send_bytes $'\e['"$(printf '1%.0s' $(seq 40))"'e'
send_bytes $'\e['"$(printf '1%.0s' $(seq 600))"'A'
send_bytes $'\e]0;a title\a'
send_bytes $'\e]11;rgb:0000/0000/0000\e\\'
send_bytes $'\eP1$r0m\e\\'
sleep 1
tmx_expect "the launcher's screen after the stray sequences" "$before" "$(screen_without_clock)"
[[ ! -e "$home/QX3_TEMP.BAT" ]] || tmx_fail "a stray sequence launched an entry"
# The keys after them still count, each once: down to entry 2, and its highlight shows it.
tmx_keys Down
tmx_wait_for "2. Second"
tmx_row_attrs 8 | grep -qP "\e\[7m(\e\[[0-9;]*m)*\Q2. Second\E" || tmx_fail "Down after the sequences did not reach entry 2"
tmx_keys Up
sleep 0.3
before="$(screen_without_clock)"

# Ctrl-L on the main screen and inside the entry form.
scribble
tmx_wait_for "SCRIBBLE"
tmx_keys C-l
tmx_wait_gone "SCRIBBLE" 5
tmx_expect "the main screen after Ctrl-L" "$before" "$(screen_without_clock)"
tmx_keys e
tmx_wait_for "コマンドライン"
scribble
tmx_wait_for "SCRIBBLE"
tmx_keys C-l
tmx_wait_gone "SCRIBBLE" 5
tmx_wait_for "コマンドライン"
tmx_keys Escape
tmx_wait_gone "コマンドライン"

# Ctrl-Z and fg on the launcher itself: its screen comes back whole.
tmx_keys C-z
tmx_wait_for "Stopped"
tmx_wait_gone "Quix MENU"
tmx_run "fg"
tmx_wait_for "Quix MENU"
tmx_wait_for "1. First"
tmx_expect "the main screen after fg" "$before" "$(screen_without_clock)"

# The editor from f·1: Ctrl-L repaints it; stopped and resumed, and with the terminal resized
# twice meanwhile, its screen stays, and the launcher's comes back only when it has ended.
tmx_keys F1
tmx_wait_for "個の予定があります。"
scribble
tmx_wait_for "SCRIBBLE"
tmx_keys C-l
tmx_wait_gone "SCRIBBLE" 5
tmx_wait_for "個の予定があります。"
tmx_keys C-z
tmx_wait_for "Stopped"
tmx_wait_gone "個の予定があります。"
tmx_run "fg"
tmx_wait_for "個の予定があります。"
tmx_resize 90 30
sleep 0.5
tmx_resize 80 25
sleep 1.5
tmx_screen | grep -qF "Quix MENU" && tmx_fail "the launcher drew over the editor it runs"
tmx_wait_for "個の予定があります。"
tmx_keys Escape
tmx_wait_for "Quix MENU"
tmx_wait_for "1. First"
tmx_keys q
tmx_wait_gone "Quix MENU"
tmx_run 'echo "[ended: $?]"'
tmx_wait_for "[ended: 1]"
tmx_assert_sane
[[ ! -e "$home/QX3_TEMP.BAT" ]] || tmx_fail "QX3_TEMP.BAT was written"
echo "stray input, Ctrl-L, Ctrl-Z and fg: ok"
