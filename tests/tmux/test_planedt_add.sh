#!/bin/bash
# The schedule editor in a terminal: started on a missing file, it creates it; an entry added
# through the form with the keys a user presses reaches the file as one Shift-JIS line with CR LF.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

command -v faketime >/dev/null 2>&1 || { echo "faketime is not installed" >&2; exit 77; }
file="$TMX_DIR/schedule.dat"

tmx_start_shell
tmx_run "faketime '1997-03-10 09:00:00' $(printf '%q' "$BIN/planedt") $(printf '%q' "$file"); echo \"[planedt ended: \$?]\""
tmx_wait_for "予定編集プログラム"
tmx_wait_for "0 個の予定があります。"
[[ -f "$file" && ! -s "$file" ]] || tmx_fail "the missing schedule file was not created empty"

# "a" opens the form: year 1997, month 03, day 05, start 10:00, the text 会議, then save.
tmx_keys a
tmx_wait_for "保存終了"
tmx_keys Right Down Right Right Right Down Right Right Right Right Right Down Down
tmx_keys Right Right Right Right Right Right Right Right Right Right Right Down Right
tmx_keys Down Down Down
tmx_type "会議"
tmx_wait_for "[会議"
tmx_keys Down
tmx_wait_for "1997/03/05 (---) 10:00 ～ --:--"
tmx_keys Enter
tmx_wait_for "年月日形式（開始時間付き）"
tmx_keys Enter
tmx_wait_for "1 個の予定があります。"
tmx_wait_for "1997/03/05 (---) 10:00 ～ --:--"

expected="$(printf '1997/03/05@10:00,会議\r\n' | iconv -f UTF-8 -t CP932 | od -An -tx1)"
actual="$(od -An -tx1 <"$file")"
tmx_expect "the schedule file's bytes" "$expected" "$actual"
! compgen -G "$TMX_DIR/yotei.tmp*" >/dev/null || tmx_fail "a temporary file was left behind"

tmx_keys Escape
tmx_wait_for "[planedt ended: 0]"
tmx_assert_sane
