#!/bin/bash
# Names from QX3_MENU.CFG and QX3_BAT.CFG (Shift-JIS) through qx: an entry in a directory with a
# Japanese name is entered and the program with a Japanese name in it runs, as do a block of the
# collective batch file that enters another such directory and a wallpaper command of such a
# name; a directory whose name holds a terminal's command (ESC [ 9 m) is named in qx's
# message with the escape made visible, and the raw sequence never reaches the terminal.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

tmx_home qxmenu qx
games="$TMX_DIR/ゲーム"
mkdir -p "$games"
printf '#!/bin/sh\npwd >started.txt\n' >"$games/開始"
printf '#!/bin/sh\necho ran >"%s/wallpaper.txt"\n' "$games" >"$games/壁紙"
mkdir -p "$games/サブ"
cp "$games/開始" "$games/サブ/開始"
chmod +x "$games/開始" "$games/壁紙" "$games/サブ/開始"
printf '%s\r\n' '#遊ぶ' "cd $games/サブ" '開始' '//' | iconv -f UTF-8 -t CP932 >"$home/QX3_BAT.CFG"
# A sequence neither program sends (strike-through); a ";" would begin a comment in the file.
sequence=$'\e[9m'
printf '%s\r\n' '[Config]' 'SaverTime=600' "WallPaper=$games/壁紙" '' '[Program]' 'Title[0]=Japanese' \
  "Directory[0]=$games" 'Program[0]=開始' 'Title[1]=Escape' "Directory[1]=bad${sequence}red" 'Program[1]=true' \
  'Title[2]=Block' 'Program[2]=#遊ぶ' '' |
  iconv -f UTF-8 -t CP932 >"$home/QX3_MENU.CFG"

tmx_start_shell
tmx_record_start "$TMX_DIR/output"
tmx_run "cd $(printf '%q' "$home") && ./qx; echo \"qx exit=\$?\""
tmx_wait_for "1. Japanese"
tmx_wait_file "$games/wallpaper.txt"

tmx_keys 1
tmx_wait_file "$games/started.txt" "$games"
tmx_wait_for "2. Escape"

tmx_keys 3
tmx_wait_file "$games/サブ/started.txt" "$games/サブ"
tmx_wait_for "3. Block"

tmx_keys 2
tmx_wait_for 'qx: cannot change the directory to bad\x1b[9mred'
tmx_wait_for "press Return"
tmx_keys Enter
tmx_wait_for "2. Escape"
tmx_keys q
tmx_wait_for "qx exit=0"
tmx_record_stop
grep -qF "$sequence" "$TMX_DIR/output" && tmx_fail "the directory's escape sequence reached the terminal raw"
grep -qF "can't cd" "$TMX_DIR/output" && tmx_fail "the shell's own message about the directory was shown"
echo "Japanese directories entered, their programs, the block and the wallpaper run; the escape shown as text only"
