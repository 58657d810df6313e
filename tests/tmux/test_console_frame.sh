#!/bin/bash
# The terminal back end shows a frame with box-drawing characters and Japanese text in the right
# columns, reads the special keys and typed Japanese as key codes, and leaves the terminal sane.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

tmx_start_shell
tmx_run "$BIN/console_demo $TMX_DIR/keys.log; echo \"demo exit=\$?\""
tmx_wait_for "console demo ready"

tmx_expect "alternate screen while running" 1 "$(tmx_format '#{alternate_on}')"
line="$(printf '─%.0s' $(seq 44))"
tmx_expect "top of the frame, columns 4-49" "┌${line}┐" "$(tmx_text 4 4 46)"
tmx_expect "bottom of the frame" "└${line}┘" "$(tmx_text 12 4 46)"
for row in 5 6 7 8 9 10 11; do
  tmx_expect "left side, row $row" "│" "$(tmx_text "$row" 4 1)"
  tmx_expect "right side, row $row" "│" "$(tmx_text "$row" 49 1)"
done
tmx_expect "Japanese text right after the frame line" "│日本語の予定表" "$(tmx_text 5 4 15)"
tmx_expect "half-width katakana one column each" "ｶﾀｶﾅ ABC 半角" "$(tmx_text 6 5 13)"
tmx_expect "a byte pair without a character keeps its two columns" $'\uFFFD\uFFFDX' "$(tmx_text 7 5 3)"
on_black=$'(\e\\[40m)?'
tmx_expect "frame drawn in cyan" 1 "$(tmx_row_attrs 4 | grep -cE $'\e\\[36m'"$on_black"'┌')"
tmx_expect "the status line in yellow" 1 "$(tmx_row_attrs 25 | grep -cE $'\e\\[33m'"$on_black"'console demo ready')"
tmx_expect "the cursor is hidden" 0 "$(tmx_format '#{cursor_flag}')"

# Every special key of the keyboard, then typed Japanese text.
tmx_keys Left S-Left Right S-Right Up Down Home End PageDown PageUp IC DC F1 F2 F3 F4 F5 F6 \
  BSpace Tab Enter Space
tmx_keys Escape
sleep 0.2
tmx_type '日本ｱ'
tmx_keys q
tmx_wait_for "demo exit=0"
expected="3B00 0
3B00 1
3C00 0
3C00 1
3A00 0
3D00 0
3E00 0
3F00 0
3600 0
3700 0
3800 0
3900 0
6200 0
6300 0
6400 0
6500 0
6600 0
6700 0
0E08 0
0F09 0
1C0D 0
3420 0
001B 0
0093 0
00FA 0
0096 0
007B 0
00B1 0
0071 0"
tmx_expect "key codes read" "$expected" "$(grep -v '^pid' "$TMX_DIR/keys.log")"
tmx_assert_sane
echo "ok"
