#!/bin/bash
# The editor's find in a terminal, on a schedule of 3,000 lines: "/" asks on the bottom row, Return
# puts the cursor on the next line whose text holds the text, far down the file and round its end;
# "/" again offers the last text; a text in no line is told; ESC gives up. "d" Return then deletes
# exactly the line found.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

command -v faketime >/dev/null 2>&1 || { echo "faketime is not installed" >&2; exit 77; }
file="$TMX_DIR/yotei.dat"
# schedule [LEFT_OUT]: lines 120 and 2345 hold 歯医者, every other line a numbered 項目; the line
# numbered LEFT_OUT is not there. In Shift-JIS with CR LF.
schedule() {
  for ((n = 1; n <= 3000; n++)); do
    if ((n == ${1:-0})); then continue; fi
    if ((n == 120 || n == 2345)); then printf 'tue@09:00,歯医者 %04d\n' "$n"; else printf 'mon,項目 %04d\n' "$n"; fi
  done | iconv -f UTF-8 -t CP932 | sed 's/$/\r/'
}
schedule >"$file"

# The row (0-4) that carries the cursor mark, and the text on the row below it.
cursor_text() {
  local row
  for row in 0 1 2 3 4; do
    if tmx_row $((6 + 4 * row)) | grep -qF "●"; then tmx_row $((7 + 4 * row)) | sed 's/^[^歯項]*//; s/ *[│┃|]* *$//'; return; fi
  done
}

tmx_start_shell
tmx_run "faketime '2026-12-21 09:00:00' $(printf '%q' "$BIN/planedt") $(printf '%q' "$file"); echo \"[planedt ended: \$?]\""
tmx_wait_for "3000 個の予定があります。"

tmx_keys /
tmx_wait_for "検索:"
tmx_type "歯医者"
tmx_keys Enter
tmx_wait_for "歯医者 0120"
tmx_expect "the cursor after the first find" "歯医者 0120" "$(cursor_text)"
tmx_wait_for "a.追加"

# The last text is offered: Return alone finds the next one, far down the file.
tmx_keys /
tmx_wait_for "[歯医者"
tmx_keys Enter
tmx_wait_for "歯医者 2345"
tmx_expect "the cursor after the second find" "歯医者 2345" "$(cursor_text)"

# And round the end of the file back to the first.
tmx_keys /
tmx_wait_for "[歯医者"
tmx_keys Enter
tmx_wait_for "歯医者 0120"
tmx_expect "the cursor after a find round the end" "歯医者 0120" "$(cursor_text)"
tmx_keys /
tmx_wait_for "[歯医者"
tmx_keys Enter
tmx_wait_for "歯医者 2345"

# A text in no line is told, and the cursor stays; ESC in the field gives up.
tmx_keys /
tmx_wait_for "[歯医者"
tmx_keys BSpace BSpace BSpace
tmx_type "眼科"
tmx_keys Enter
tmx_wait_for "「眼科」は見つかりません。"
tmx_keys Space
tmx_wait_gone "見つかりません"
tmx_expect "the cursor after a find of nothing" "歯医者 2345" "$(cursor_text)"
tmx_keys /
tmx_wait_for "[眼科"
tmx_keys Escape
tmx_wait_for "a.追加"
tmx_expect "the cursor after ESC in the field" "歯医者 2345" "$(cursor_text)"

# d Return deletes exactly the line found.
tmx_keys d
tmx_wait_for "削除します"
tmx_keys Enter
tmx_wait_for "2999 個の予定があります。"
cmp -s <(schedule 2345) "$file" || tmx_fail "the schedule after the delete is not the file without line 2345"

tmx_keys Escape
tmx_wait_for "[planedt ended: 0]"
tmx_assert_sane
