#!/bin/bash
# Floods in a real terminal: 100 KB pasted into the launcher's entry editor and into the editor's
# text field, and a schedule of a million lines opened, scrolled to its end and back, sorted, and
# cached by the launcher. The programs keep answering, each field holds at most its width in
# whole characters, and the times are printed as "figure:" lines (bench/measure_faults.sh).
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

tmx_home qxmenu planedt
config="$home/QX3_MENU.CFG"
printf '[Config]\r\nSaverTime=600\r\n[Program]\r\nTitle[0]=Editor\r\nProgram[0]=vi\r\n' >"$config"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits until TEXT is on the screen (ms_until) or gone from it (ms_until_gone), looking every
# 10 ms, and prints the milliseconds since START.
ms_until() {
  local text="$1" start="$2" seconds="${3:-120}" deadline
  deadline=$(($(now_ms) + seconds * 1000))
  until tmx_screen | grep -qF -- "$text"; do
    (($(now_ms) < deadline)) || tmx_fail "\"$text\" did not appear within ${seconds}s"
    sleep 0.01
  done
  echo $(($(now_ms) - start))
}
ms_until_gone() {
  local text="$1" start="$2" seconds="${3:-120}" deadline
  deadline=$(($(now_ms) + seconds * 1000))
  while tmx_screen | grep -qF -- "$text"; do
    (($(now_ms) < deadline)) || tmx_fail "\"$text\" was still there after ${seconds}s"
    sleep 0.01
  done
  echo $(($(now_ms) - start))
}

figure() { echo "figure: $*"; }

# 100 KB of pasted UTF-8 text, half-width and double-width characters mixed, without line ends.
paste_file="$TMX_DIR/paste.txt"
while (($(stat -c %s "$paste_file" 2>/dev/null || echo 0) < 102400)); do
  printf 'ab日本ab日本ab日本ab日本ab日本ab日本ab日本ab日本%.0s' {1..64} >>"$paste_file"
done
paste_all() {
  tmx load-buffer "$paste_file"
  tmx paste-buffer -t main
}

# Whether the bytes are whole Shift-JIS characters (iconv refuses a cut one).
whole_sjis() { iconv -f CP932 -t UTF-8 >/dev/null 2>&1; }

tmx_start_shell

# The launcher's entry editor: the title "Editor" takes the paste as far as its 39 bytes go.
tmx_run "$(printf '%q' "$home/qxmenu"); echo \"[ended: \$?]\""
tmx_wait_for "1. Editor"
tmx_keys e
tmx_wait_for "コマンドライン"
start=$(now_ms)
paste_all
shown=$(ms_until "[Editorab日本ab日本ab日本ab日本ab日本ab" "$start")
tmx_keys Enter
answered=$(ms_until "1. Editorab日本" "$start")
tmx_wait_gone "コマンドライン"
figure "launcher: 100 KB paste shown in the title field after $shown ms, the next key (Return) answered after $answered ms"
tmx_wait_file "$config" "Title[0]=Editorab" 10
title="$(LC_ALL=C grep -a '^Title\[0\]=' "$config" | tr -d '\r' | cut -d= -f2-)"
length=$(printf '%s' "$title" | LC_ALL=C wc -c)
((length <= 39 && length >= 38)) || tmx_fail "the stored title has $length bytes, not 38 or 39"
printf '%s' "$title" | whole_sjis || tmx_fail "the stored title ends inside a character"
tmx_keys q
tmx_wait_for "[ended: 1]"
tmx_assert_sane

# The editor's text field: 64 bytes at most.
schedule="$TMX_DIR/yotei.dat"
printf 'tue,gym\r\n' >"$schedule"
tmx_run "clear; $(printf '%q' "$BIN/planedt") $(printf '%q' "$schedule"); echo \"[ended: \$?]\""
tmx_wait_for "1 個の予定があります。"
tmx_keys a
tmx_wait_for "保存終了"
tmx_keys Down Down Down Right Right Down Down Down Down Down   # weekday mon, then the text
start=$(now_ms)
paste_all
shown=$(ms_until "[ab日本ab日本ab日本" "$start")
tmx_keys Down Enter
answered=$(ms_until "曜日形式" "$start")
figure "planedt: 100 KB paste shown in the text field after $shown ms, the next keys (Down, Return) answered after $answered ms"
tmx_keys Enter
tmx_wait_for "2 個の予定があります。"
tmx_keys Escape
tmx_wait_for "[ended: 0]"
tmx_assert_sane
line="$(LC_ALL=C grep -a '^mon,' "$schedule" | tr -d '\r')"
text="${line#mon,}"
length=$(printf '%s' "$text" | LC_ALL=C wc -c)
((length <= 64 && length >= 63)) || tmx_fail "the stored text has $length bytes, not 63 or 64"
printf '%s' "$text" | whole_sjis || tmx_fail "the stored text ends inside a character"

# A million lines: weekday, month/day and full-date lines in turn, the last one "weekly 999999".
awk 'BEGIN { for (k = 0; k < 1000000; k++) { f = k % 3
  if (f == 0) printf "mon@09:00,weekly %d\r\n", k
  else if (f == 1) printf "12/%02d,yearly %d\r\n", k % 28 + 1, k
  else printf "%d/%02d/%02d@10:00-11:00,meeting %d\r\n", 1990 + k % 40, k % 12 + 1, k % 28 + 1, k } }' >"$home/QX3YOTEI.CFG"
cp "$home/QX3YOTEI.CFG" "$schedule"
figure "schedule of 1,000,000 lines: $(stat -c %s "$schedule") bytes"

start=$(now_ms)
tmx_run "clear; $(printf '%q' "$BIN/planedt") $(printf '%q' "$schedule"); echo \"[ended: \$?]\""
opened=$(ms_until "1000000 個の予定があります" "$start")
tmx_wait_for "weekly 0 "
start=$(now_ms)
tmx_keys End
ended=$(ms_until "weekly 999999 " "$start")
start=$(now_ms)
tmx_keys Up
up=$(ms_until "│● ││ 2028/03/07" "$start" 20)
start=$(now_ms)
tmx_keys Home
home_back=$(ms_until "weekly 0 " "$start")
figure "planedt on 1,000,000 lines: open $opened ms, HELP to the last line $ended ms, a key there $up ms, HOME back $home_back ms"
tmx_row 3 | grep -qF "1000000 個の予定があります" || tmx_fail "the count is not on its row"
tmx_row 4 | grep -q '^└─' || tmx_fail "the count ran over into the frame below"
start=$(now_ms)
tmx_keys s
tmx_wait_for "RET:開始"
tmx_keys Enter
sorted=$(ms_until_gone "ソ　ー　ト　中" "$start")
figure "planedt sort of 1,000,000 lines: $sorted ms until the list is back"
tmx_wait_for "1990/09/01 (---) 10:00 ～ 11:00"   # the earliest full date comes first
tmx_keys Escape
tmx_wait_for "[ended: 0]"
tmx_assert_sane
[[ $(LC_ALL=C wc -l <"$schedule") == 1000000 ]] || tmx_fail "the sort lost or added lines"

# The launcher with the million lines as its schedule: the cache is built before the screen. On a
# fixed Monday the day panel's first nine entries are known.
if ! command -v faketime >/dev/null 2>&1; then
  figure "launcher start with a 1,000,000-line schedule: not measured, faketime is not installed"
  exit 0
fi
start=$(now_ms)
tmx_run "clear; faketime '2026-12-21 08:00:00' $(printf '%q' "$home/qxmenu"); echo \"[ended: \$?]\""
drawn=$(ms_until "weekly 24" "$start")
figure "launcher start with a 1,000,000-line schedule: $drawn ms until the day panel shows its entries"
start=$(now_ms)
tmx_keys Right
moved=$(ms_until_gone "1. Editorab" "$start" 20)
figure "launcher with that schedule: a key (to the next page) answered in $moved ms"
tmx_keys q
tmx_wait_for "[ended: 1]"
tmx_assert_sane
