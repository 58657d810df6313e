#!/bin/bash
# The launcher and the editor run under a file-size limit (`ulimit -f`), as on a full disk, with
# the shell's default action for SIGXFSZ, which would end a program: each program lives on, the
# configuration, the schedule and its archive keep their bytes, the launch is refused, a page
# exchange that cannot be written stays pending with the list drawn in its box, and each program
# says what could not be written.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

tmx_home qxmenu
config="$home/QX3_MENU.CFG"

printf '[Config]\r\nSaverTime=600\r\n; %s\r\n[Program]\r\nTitle[0]=Editor\r\nProgram[0]=vi\r\n' \
  "$(head -c 3000 /dev/zero | tr '\0' 'x')" >"$config"
# Every Sunday entry gives the cache three records of 94 bytes: far more than the limit.
for ((k = 0; k < 20; k++)); do printf 'sun,meeting %d\r\n' "$k"; done >"$home/QX3YOTEI.CFG"
cp "$config" "$TMX_DIR/config.before"
cp "$home/QX3YOTEI.CFG" "$TMX_DIR/schedule.before"

# Runs the command line in the pane's shell with no file allowed to grow past LIMIT KB.
run_limited() {
  local limit="$1" line="$2"
  tmx_run "clear; (trap - XFSZ; ulimit -f $limit; exec $line); echo \"[ended: \$?]\""
}

expect_same() { cmp -s "$1" "$2" || tmx_fail "$3 changed on the full disk"; }

# The launcher under LIMIT KB, past the word that its schedule cannot be shown.
start_launcher() {
  run_limited "$1" "$(printf '%q' "$home/qxmenu")"
  tmx_wait_for "予定を読み込めませんでした"
  tmx_keys Space
  tmx_wait_for "1. Editor"
}

# Q with a change still unwritten: the warning, and the end.
quit_warned() {
  tmx_keys q
  tmx_wait_for "設定ファイルに書き込めませんでした"
  tmx_keys Space
  tmx_wait_for "[ended: 1]"
  tmx_assert_sane
}

tmx_start_shell

# 1 KB: the schedule cannot be cached and the edited entry cannot be written.
start_launcher 1
tmx_retitle " x" "1. Editor x"
sleep 3   # the delayed write comes two seconds after the last key, and fails
expect_same "$config" "$TMX_DIR/config.before" "QX3_MENU.CFG"
quit_warned
expect_same "$config" "$TMX_DIR/config.before" "QX3_MENU.CFG"
expect_same "$home/QX3YOTEI.CFG" "$TMX_DIR/schedule.before" "QX3YOTEI.CFG"
[[ ! -e "$home/QX3_MENU.TMP" && ! -e "$home/QX3YOTEI.NEW" ]] || tmx_fail "a temporary file was left behind"

# A page exchange that cannot be written: the message, then the list again in its box (not over
# the title bar), and the change is still pending when the launcher quits.
start_launcher 1
tmx_keys Space
tmx_wait_for "ページ選択"
tmx_keys m Down Enter
tmx_dismiss "設定ファイルに書き込めませんでした"
tmx_wait_for "Quix MENU"
tmx_expect "the list's first row in its box" "1.[" "$(tmx_text 9 11 3)"
tmx_expect "the list's last row in its box" "0.[" "$(tmx_text 18 11 3)"
tmx_keys Escape
tmx_wait_gone "ページ選択"
quit_warned
expect_same "$config" "$TMX_DIR/config.before" "QX3_MENU.CFG"

# No room at all: the launch batch cannot be written, so the launch is refused and the launcher
# stays on its screen.
start_launcher 0
tmx_keys Enter
tmx_wait_for "バッチファイルが作成できません"
tmx_keys Space
tmx_wait_gone "バッチファイルが作成できません"
tmx_wait_for "Quix MENU"
[[ ! -e "$home/QX3_TEMP.BAT" ]] || tmx_fail "QX3_TEMP.BAT was written"
tmx_keys q
tmx_wait_for "[ended: 1]"
tmx_assert_sane

# The editor under 1 KB: add through the form, sort, and the move of old entries each fail whole.
schedule="$TMX_DIR/yotei.dat"
for ((k = 0; k < 60; k++)); do printf '1996/01/%02d,past %d\r\nmon,weekly %d\r\n' $((k % 28 + 1)) "$k" "$k"; done >"$schedule"
printf '1995/12/31,archived\r\n' >"$TMX_DIR/yotei.old"
cp "$schedule" "$TMX_DIR/yotei.before"
cp "$TMX_DIR/yotei.old" "$TMX_DIR/archive.before"
run_limited 1 "$(printf '%q' "$BIN/planedt") $(printf '%q' "$schedule")"
tmx_wait_for "120 個の予定があります。"

tmx_keys a
tmx_wait_for "保存終了"
tmx_keys Down Down Down Right Right Down Down Down Down Down
tmx_type "gym"
tmx_keys Down Enter
tmx_wait_for "曜日形式"
tmx_keys Enter
tmx_wait_for "ファイルに書き込めませんでした。"
tmx_keys Space
tmx_wait_for "a.追加"
tmx_wait_for "120 個の予定があります。"

tmx_keys s
tmx_wait_for "RET:開始"
tmx_keys Enter
tmx_wait_for "ファイルに書き込めませんでした。"
tmx_keys Space
tmx_wait_for "a.追加"

tmx_keys o
tmx_wait_for "RET:削除"
tmx_keys Enter
tmx_wait_for "ファイルに書き込めませんでした。"
tmx_keys Space
tmx_wait_for "a.追加"
tmx_wait_for "120 個の予定があります。"

tmx_keys Escape
tmx_wait_for "[ended: 0]"
tmx_assert_sane
expect_same "$schedule" "$TMX_DIR/yotei.before" "the schedule file"
expect_same "$TMX_DIR/yotei.old" "$TMX_DIR/archive.before" "yotei.old"
! compgen -G "$TMX_DIR/yotei.tmp*" >/dev/null || tmx_fail "a temporary file was left behind"
