#!/bin/bash
# A title longer than the launcher's entry field, written by another editor: the form shows its
# end with the mark of more before it, and one Backspace removes one character and keeps the rest.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

tmx_home qxmenu
config="$home/QX3_MENU.CFG"
title="Nightly backup of the accounts server to tapes"   # 46 characters, the field has 39
command="backup.sh --all --verify --to /mnt/tape/nightly"  # 48, left untouched

# A saver time keeps the idle clock from restarting every second, so the delayed write can come.
printf '%s\r\n' '[Config]' 'SaverTime=600' '' '[Program]' "Title[0]=$title" "Program[0]=$command" '' >"$config"

tmx_start "$home/qxmenu"
tmx_wait_for "Quix MENU"

# Entry 1 is highlighted: "e" opens its form with the cursor at the title's end.
tmx_keys e
tmx_wait_for "コマンドライン"
tmx_expect "the title's field" "[<${title:9:37} ]" "$(tmx_text 9 21 41)"
tmx_expect "the command line's field" "[${command:0:38}>]" "$(tmx_text 11 21 41)"
tmx_keys BSpace
tmx_wait_for "[<${title:8:37} ]"
tmx_keys Enter
tmx_wait_gone "コマンドライン"

# The delayed write; the line end tells the shortened line from the whole one it starts.
tmx_wait_file "$config" "Title[0]=${title:0:45}"$'\r' 10
LC_ALL=C grep -qaxF -- "Program[0]=$command"$'\r' "$config" || tmx_fail "the command line did not stay whole"

tmx_keys q
tmx_expect "exit code after q" 1 "$(tmx_wait_exit 10)"
echo "long title: ok"
