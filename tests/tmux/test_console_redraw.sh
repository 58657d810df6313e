#!/bin/bash
# The terminal back end sends only what changed (nothing while idle, a few bytes for a clock
# tick), shows a notice while the terminal is smaller than 80 x 25 and redraws when it grows.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

tmx_start "$BIN/console_demo" "$TMX_DIR/keys.log"
tmx_wait_for "console demo ready"

tmx_record_start "$TMX_DIR/idle.out"
sleep 1.5
tmx_record_stop
tmx_expect "bytes sent by an idle screen" 0 "$(wc -c <"$TMX_DIR/idle.out")"

# The clock redraws once a second; a tick changes a digit or two, where a full screen is 2000 cells.
tmx_keys t
tmx_wait_for ":"
sleep 1.2
tmx_record_start "$TMX_DIR/ticks.out"
sleep 3.5
tmx_record_stop
bytes="$(wc -c <"$TMX_DIR/ticks.out")"
if ((bytes == 0 || bytes > 300)); then
  tmx_fail "three or four clock ticks sent $bytes bytes"
fi
tmx_keys t

tmx_resize 60 20
tmx_wait_for "Please enlarge the terminal to 80 x 25."
tmx_wait_gone "日本語の予定表"
tmx_resize 80 25
tmx_wait_for "console demo ready"
tmx_expect "frame back after the resize" "│日本語の予定表" "$(tmx_text 5 4 15)"
tmx_expect "notice gone" 0 "$(tmx_screen | grep -c 'enlarge' || true)"
tmx_keys q
tmx_expect "exit status" 0 "$(tmx_wait_exit)"
echo "ok"
