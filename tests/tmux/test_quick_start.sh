#!/bin/bash
# The README's Quick start, key by key, on a first start in an empty home on a Tuesday: an entry
# added with E and launched with its digit (qx brings the launcher back), an appointment for every
# Tuesday added with f·1 and A, which the schedule panel then shows, and the quit with ESC and Y.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"
command -v faketime >/dev/null 2>&1 || { echo "faketime is not installed" >&2; exit 77; }

tmx_home qxmenu qx planedt planedt-sync
mkdir -p "$home/work"
tmx_start_shell
tmx_run "cd $(printf '%q' "$home") && faketime '2027-01-05 09:00:00' ./qx; echo \"[qx ended: \$?]\""
tmx_wait_for "Quix MENU"
tmx_wait_for "F･1 予定編集"

# 2. An entry: E on entry 1, the title, Down, the directory, Down, the command line, Return.
tmx_keys e
tmx_wait_for "コマンドライン"
tmx_type "Hello"
tmx_keys Down
tmx_type "$home/work"
tmx_keys Down
tmx_type "pwd > hello.txt && echo Hello from qx && sleep 1"
tmx_keys Enter
tmx_wait_for " 1. Hello"

# 3. Launched with Return; the launcher comes back after it.
tmx_keys Enter
tmx_wait_file "$home/work/hello.txt" "$home/work"
tmx_wait_for "Quix MENU"

# 4. f·1, A; Down three times to the weekday, Right three times to "tue"; Down five times to the
# text, the text and Return; Down to "save and close", Return; the weekday form (Down six
# times), Return; ESC back to the launcher, whose panel shows today's appointment.
tmx_keys F1
tmx_wait_for "個の予定があります。"
tmx_keys a
tmx_wait_for "保存終了"
tmx_keys Down Down Down Right Right Right
tmx_wait_for "(tue)"
tmx_keys Down Down Down Down Down
tmx_type "Dentist"
tmx_keys Enter Down Enter
tmx_wait_for "曜日形式"
tmx_keys Down Down Down Down Down Down Enter
tmx_wait_for "1 個の予定があります。"
tmx_wait_for "Dentist"
[[ "$(tr -d '\r' <"$home/QX3YOTEI.CFG")" == "tue,Dentist" ]] ||
  tmx_fail "the schedule holds: $(cat -A "$home/QX3YOTEI.CFG")"
tmx_keys Escape
tmx_wait_for "Quix MENU"
tmx_wait_for "│Dentist"

# 5. ESC asks, Y quits.
tmx_keys Escape
tmx_wait_for "終了しますか？"
tmx_keys y
tmx_wait_for "[qx ended: 0]"
tmx_assert_sane
echo "the Quick start: ok"
