#!/bin/bash
# The launcher's files as a user meets them: an edit in a fresh home (SaverTime=0) reaches the
# file about two seconds after the last key; a hangup (also a closed terminal) or SIGTERM right
# after an edit keeps it; a linked configuration stays a link with its target updated; and links
# planted at the names of the temporary, cache and batch files are never written through.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

tmx_home qxmenu
config="$home/QX3_MENU.CFG"
launcher="$(printf '%q' "$home/qxmenu")"

tmx_start_shell

# A first start, then a title: written within four seconds although the saver time is 0.
tmx_run "clear; $launcher; echo \"[ended: \$?]\""
tmx_wait_for "Quix MENU"
grep -qF "[Program]" "$config" || tmx_fail "the first start made no configuration"
tmx_retitle "Editor" "1. Editor"
tmx_wait_file "$config" "Title[0]=Editor" 4
tmx_keys q
tmx_wait_for "[ended: 1]"

# SIGHUP or SIGTERM 0.3 s after RETURN, well within the two seconds of the delayed write.
title="Editor"
for signal in HUP TERM; do
  tmx_run "clear; $launcher; echo \"[ended: \$?]\""
  tmx_wait_for "1. $title"
  title+=" $signal"
  tmx_retitle " $signal" "1. $title"
  sleep 0.3
  kill -s "$signal" "$(tmx_program_pid)"
  tmx_wait_for "[ended: $((128 + $(kill -l "$signal")))]"
  tmx_assert_sane
  grep -qF "Title[0]=$title"$'\r' "$config" || tmx_fail "the title was lost on SIG$signal"
  # A form open at the signal is dropped as ESC drops it.
  tmx_run "clear; $launcher; echo \"[ended: \$?]\""
  tmx_wait_for "1. $title"
  tmx_keys e
  tmx_wait_for "コマンドライン"
  tmx_type " dropped"
  kill -s "$signal" "$(tmx_program_pid)"
  tmx_wait_for "[ended: "
  tmx_assert_sane
  grep -qF "dropped" "$config" && tmx_fail "the open form was taken on SIG$signal"
done

# The terminal closed under the launcher: the window with it is killed 0.3 s after RETURN.
tmx new-window -d -n closing -c "$home" "$launcher"
tmx_wait_window() {
  local tries
  for ((tries = 200; tries > 0; tries--)); do
    tmx capture-pane -p -t closing 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  tmx_fail "\"$1\" did not appear in the closing window"
}
tmx_wait_window "1. $title"
tmx send-keys -t closing e
tmx_wait_window "コマンドライン"
tmx send-keys -t closing -l " closed"
tmx send-keys -t closing Enter
title+=" closed"
tmx_wait_window "1. $title"
sleep 0.3
tmx kill-window -t closing
tmx_wait_file "$config" "Title[0]=$title" 5

# A configuration kept elsewhere and linked in, with links planted at the temporary file's, the
# cache's and the launch batch's names: the target is updated, the link stays, nothing else moves.
mkdir -p "$TMX_DIR/elsewhere"
mv "$config" "$TMX_DIR/elsewhere/menu.cfg"
ln -s "$TMX_DIR/elsewhere/menu.cfg" "$config"
printf 'sun,meeting\r\n' >"$home/QX3YOTEI.CFG"
printf 'precious\n' >"$TMX_DIR/victim"
for name in QX3_MENU.TMP QX3YOTEI.NEW QX3_TEMP.BAT; do ln -sf "$TMX_DIR/victim" "$home/$name"; done
tmx_run "clear; $launcher; echo \"[ended: \$?]\""
tmx_wait_for "1. $title"
tmx_keys e
tmx_wait_for "コマンドライン"
tmx_keys Down Down
tmx_type "true"
tmx_keys Enter
tmx_wait_file "$TMX_DIR/elsewhere/menu.cfg" "Program[0]=true" 5
[[ -L "$config" ]] || tmx_fail "QX3_MENU.CFG is no longer a link"
tmx_keys Enter   # the launch writes QX3_TEMP.BAT and ends the launcher
tmx_wait_for "[ended: 0]"
tmx_assert_sane
tmx_expect "the planted links' target" "precious" "$(cat "$TMX_DIR/victim")"
[[ -f "$home/QX3_TEMP.BAT" && ! -L "$home/QX3_TEMP.BAT" ]] || tmx_fail "QX3_TEMP.BAT is not a file of its own"
grep -qF "true" "$home/QX3_TEMP.BAT" || tmx_fail "QX3_TEMP.BAT lacks the command"
