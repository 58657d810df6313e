#!/bin/bash
# A text pasted into the terminal (tmux pastes it between the bracketed-paste markers only when
# the program has asked for them) is text, never commands: in the launcher's entry form and in
# the editor's text field it is typed, its line end as a blank; on the main screen and the
# editor's list it does nothing. The mode is off again for a command run from f·1 and afterwards.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

tmx_home qxmenu
printf '%s\r\n' '[Config]' 'SaverTime=600' '' '[Program]' 'Title[0]=First' 'Program[0]=true' '' >"$home/QX3_MENU.CFG"
# In place of the editor, f·1 runs a script that keeps the line it reads.
printf '#!/bin/sh\nIFS= read -r line\nprintf "%%s" "$line" >"$(dirname "$0")/pasted.txt"\n' >"$home/planedt"
chmod +x "$home/planedt"

paste_text() {
  tmx set-buffer -- "$1"
  tmx paste-buffer -p -t main
}
screen_without_clock() { tmx_screen | sed '2d'; }

tmx_start_shell
tmx_run "cd $(printf '%q' "$home")"
tmx_run "./qxmenu; cat -v"
tmx_wait_for "Quix MENU"
tmx_wait_for "1. First"
before="$(screen_without_clock)"

# On the main screen: "q" would quit, "1" launch, "e" open the form.
paste_text $'q1e\r'
sleep 1
tmx_expect "the main screen after a paste" "$before" "$(screen_without_clock)"
[[ ! -e "$home/QX3_TEMP.BAT" ]] || tmx_fail "the paste launched an entry"

# Into the title of the empty entry 2: typed, the line end a blank, nothing launched.
tmx_keys Down e
tmx_wait_for "コマンドライン"
paste_text $'abc\r1q'
tmx_wait_for "[abc 1q"
tmx_keys Enter
tmx_wait_gone "コマンドライン"
tmx_wait_for "2. abc 1q"
[[ ! -e "$home/QX3_TEMP.BAT" ]] || tmx_fail "the paste into the form launched an entry"

# f·1: the command gets the terminal without the markers.
tmx_keys F1
sleep 0.5
paste_text "hello"
tmx_keys Enter
tmx_wait_file "$home/pasted.txt"
tmx_expect "the line a command read from a paste" "hello" "$(cat "$home/pasted.txt")"
tmx_wait_for "2. abc 1q"

# After the launcher has ended, a paste reaches the next program without markers.
tmx_keys q
tmx_wait_gone "Quix MENU"
paste_text "after"
tmx_keys Enter
tmx_wait_for "after"
tmx_screen | grep -qF '^[[200~' && tmx_fail "bracketed paste was left on"
tmx_keys C-d
tmx_wait_for '$'

# The editor: a paste on its list does nothing ("a" would add), in the form's text it is typed.
schedule="$TMX_DIR/yotei.dat"
printf 'mon,old\r\n' >"$schedule"
tmx_run "clear; $(printf '%q' "$BIN/planedt") $(printf '%q' "$schedule"); echo \"[ended: \$?]\""
tmx_wait_for "1 個の予定があります。"
before="$(tmx_screen)"
paste_text $'ad\r'
sleep 1
tmx_expect "the editor's list after a paste" "$before" "$(tmx_screen)"
tmx_keys a
tmx_wait_for "保存終了"
for _ in 1 2 3 4 5 6 7 8; do tmx_keys Down; done
paste_text $'gym\r1q'
tmx_wait_for "[gym 1q"
tmx_keys Escape Enter
tmx_wait_gone "保存終了"
tmx_keys Escape
tmx_wait_for "[ended: 0]"
tmx_expect "the schedule file" "mon,old" "$(tr -d '\r' <"$schedule")"
tmx_assert_sane
echo "bracketed paste: ok"
