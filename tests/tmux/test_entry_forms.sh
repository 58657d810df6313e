#!/bin/bash
# The editing forms in the real launcher: an entry typed in Japanese reaches QX3_MENU.CFG as
# Shift-JIS after the delayed write, and a page exchange is written while the page list is open.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

tmx_home qxmenu
config="$home/QX3_MENU.CFG"

# Shift-JIS lines with DOS line ends, from UTF-8 text.
sjis_lines() { printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP932; }

# The file holds this exact line (given in UTF-8, compared as Shift-JIS with its CR).
has_line() {
  local line
  line="$(printf '%s\r' "$1" | iconv -f UTF-8 -t CP932)"
  [[ "$line" == *=* ]] || tmx_fail "\"$1\" cannot be converted to Shift-JIS"
  LC_ALL=C grep -qaxF -- "$line" "$config"
}

expect_line() { has_line "$1" || tmx_fail "QX3_MENU.CFG lacks the line \"$1\""; }

# A saver time keeps the idle clock from restarting every second, so the delayed write can come.
sjis_lines '[Config]' 'SaverTime=600' '' '[Program]' 'MenuTitle[0]=仕事' 'MenuTitle[2]=遊び' \
  'Title[18]=Game' 'Program[18]=game.exe' '' >"$config"

tmx_start "$home/qxmenu"
tmx_wait_for "Quix MENU"
tmx_wait_for "仕事"

# Entry 2 of page 1 is empty: "e", a Japanese title, a directory and a command line, RETURN.
tmx_keys Down
tmx_keys e
tmx_wait_for "コマンドライン"
tmx_type "日本語のメモ"
tmx_keys Down
tmx_type "/tmp/memo"
tmx_keys Down
tmx_type "vi memo.txt"
tmx_wait_for "[vi memo.txt"
tmx_keys Enter
tmx_wait_gone "コマンドライン"
tmx_wait_for "2. 日本語のメモ"

# The changed entry reaches the file with the delayed write, two seconds after the last key.
tmx_wait_file "$config" "Program[1]=vi memo.txt" 10
expect_line "Title[1]=日本語のメモ"
expect_line "Directory[1]=/tmp/memo"
expect_line "Program[1]=vi memo.txt"
expect_line "MenuTitle[0]=仕事"

# "p", "m", the target two rows down, RETURN: pages 1 and 3 are exchanged and written at once,
# while the list is still open (the delayed write cannot run then).
tmx_keys p
tmx_wait_for "ページ選択"
tmx_keys m
tmx_wait_for "移動 P:1 -> P:1"
tmx_keys Down Down
tmx_wait_for "移動 P:1 -> P:3"
tmx_keys Enter
tmx_wait_file "$config" "Program[19]=vi memo.txt" 5
tmx_wait_for "ページ選択"
expect_line "MenuTitle[0]=遊び"
expect_line "MenuTitle[2]=仕事"
expect_line "Title[19]=日本語のメモ"
expect_line "Directory[19]=/tmp/memo"
expect_line "Title[0]=Game"
expect_line "Program[0]=game.exe"
has_line "Title[1]=日本語のメモ" && tmx_fail "the entry is still on page 1 in the file"

# RETURN takes the highlighted page, which stands on the target: page 3 with the moved entry.
tmx_keys Enter
tmx_wait_gone "ページ選択"
tmx_wait_for "2. 日本語のメモ"
tmx_wait_for " 仕事 "

tmx_keys q
tmx_expect "exit code after q" 1 "$(tmx_wait_exit 10)"
echo "entry and page forms: ok"
