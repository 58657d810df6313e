#!/bin/bash
# An entry whose text is longer than the editor's field (83 bytes: 40 double-byte characters and
# "END"), written by another editor: one Backspace in the form removes one character, the rest of
# the line reaches the file byte for byte.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

command -v faketime >/dev/null 2>&1 || { echo "faketime is not installed" >&2; exit 77; }
file="$TMX_DIR/schedule.dat"
long="$(printf '長%.0s' {1..40})END"
printf 'mon,%s\r\nfri,short\r\n' "$long" | iconv -f UTF-8 -t CP932 >"$file"

tmx_start_shell
tmx_run "faketime '1997-03-10 09:00:00' $(printf '%q' "$BIN/planedt") $(printf '%q' "$file"); echo \"[planedt ended: \$?]\""
tmx_wait_for "2 個の予定があります。"

# "e" edits the first entry; eight times down reaches the text, entered at its end.
tmx_keys e
tmx_wait_for "保存終了"
tmx_keys Down Down Down Down Down Down Down Down
tmx_wait_for "<$(printf '長%.0s' {1..29})END"
tmx_keys BSpace
tmx_wait_for "<$(printf '長%.0s' {1..30})EN "
tmx_keys Down Enter
tmx_wait_for "曜日形式"
tmx_keys Enter
# The list's count stood on the screen all along: the write is waited for in the file itself.
tmx_wait_gone "曜日形式"
expected="$(printf 'mon,%s\r\nfri,short\r\n' "${long:0:42}" | iconv -f UTF-8 -t CP932 | od -An -tx1)"
for ((tries = 200; tries > 0; tries--)); do
  actual="$(od -An -tx1 <"$file")"
  [[ "$actual" == "$expected" ]] && break
  sleep 0.05
done
tmx_expect "the schedule file's bytes" "$expected" "$actual"
tmx_wait_for "2 個の予定があります。"

tmx_keys Escape
tmx_wait_for "[planedt ended: 0]"
tmx_assert_sane
echo "long entry text: ok"
