#!/bin/bash
# Two schedule editors on one file in two terminals. The first is held in the middle of its sort
# (a seam stops it there, holding the file's lock); the second's move of old entries waits, says
# on line 25 that the file is in use and changes nothing. Once the first has finished, the second's
# list is out of date: its next delete reads the list again and says so instead of deleting. Its
# move then works. Both orders; every line ends in exactly one of the schedule and yotei.old.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

file="$TMX_DIR/yotei.dat"
archive="$TMX_DIR/yotei.old"

# The editor in SESSION's shell, its pid in SESSION.pid; PAUSE > 0 holds it at that write step.
start_editor() {
  local session="$1" pause="$2"
  rm -f "$TMX_DIR/$session.pid"
  tmx send-keys -t "$session" -l "QX_PAUSE_AT_STEP=$pause bash -c 'echo \$\$ >$TMX_DIR/$session.pid; exec $(printf '%q' "$BIN/planedt") $(printf '%q' "$file")'"
  tmx send-keys -t "$session" Enter
  tmx_wait_on "$session" "個の予定があります。"
}
wait_stopped() {
  local pid tries
  pid="$(cat "$TMX_DIR/$1.pid")"
  for ((tries = 200; tries > 0; tries--)); do
    if [[ "$(ps -o stat= -p "$pid")" == T* ]]; then return 0; fi
    sleep 0.05
  done
  tmx_fail "the editor in $1 did not stop in its sort"
}
wait_file_changed() {
  local before="$1" tries
  for ((tries = 200; tries > 0; tries--)); do
    if [[ "$(od -An -c "$file")" != "$before" ]]; then return 0; fi
    sleep 0.05
  done
  tmx_fail "the schedule file did not change"
}
lines_of() { cat "$@" 2>/dev/null | tr -d '\r' | sort; }

# Old and not old on any day the test runs: the clock is not set.
schedule=$'wed,meeting\r\n1997/03/01,old one\r\nmon@09:00,standup\r\n1996/12/24,old two\r\n03/05,birthday\r\n2999/03/20,future\r\n'

tmx_start_shell
tmx new-session -d -s second -x 80 -y 25 -c "$TMX_DIR" "env PS1='\$ ' LANG=C.UTF-8 LC_ALL=C.UTF-8 bash --norc --noprofile -i"
tmx_wait_on second '$'

one_round() {
  local holder="$1" other="$2"
  printf '%s' "$schedule" >"$file"
  rm -f "$archive"
  local original all
  original="$(od -An -c "$file")"
  all="$(lines_of "$file")"
  start_editor "$holder" 2
  start_editor "$other" 0

  # The holder's sort stops with its temporary file written, before the rename, the lock held.
  tmx_keys_to "$holder" s
  tmx_wait_on "$holder" "RET:開始"
  tmx_keys_to "$holder" Enter
  wait_stopped "$holder"

  tmx_keys_to "$other" o
  tmx_wait_on "$other" "RET:削除"
  tmx_keys_to "$other" Enter
  tmx_wait_on "$other" "予定ファイルは他で使用中です。"
  tmx_expect "the schedule while the other editor was told ($holder first)" "$original" "$(od -An -c "$file")"
  [[ ! -s "$archive" ]] || tmx_fail "lines moved while the file was in use ($holder first)"

  kill -CONT "$(cat "$TMX_DIR/$holder.pid")"
  wait_file_changed "$original"
  local sorted
  sorted="$(od -An -c "$file")"
  tmx_expect "the sorted file's lines ($holder first)" "$all" "$(lines_of "$file")"

  # The other's list still shows the unsorted file: its delete reads the list again instead.
  tmx_keys_to "$other" Space
  tmx_keys_to "$other" d
  tmx_wait_on "$other" "一覧を読み直しました。"
  tmx_expect "the schedule after a delete on an old list ($holder first)" "$sorted" "$(od -An -c "$file")"
  tmx_keys_to "$other" Space
  tmx_keys_to "$other" o
  tmx_wait_on "$other" "RET:削除"
  tmx_keys_to "$other" Enter
  tmx_wait_file "$archive" "old two"
  tmx_wait_on "$other" "4 個の予定があります。"
  tmx_expect "every line in exactly one file ($holder first)" "$all" "$(lines_of "$file" "$archive")"
  [[ "$(lines_of "$archive")" == $'1996/12/24,old two\n1997/03/01,old one' ]] || tmx_fail "yotei.old: $(lines_of "$archive")"

  tmx_keys_to "$holder" Escape
  tmx_keys_to "$other" Escape
  tmx_wait_on "$holder" '$'
  tmx_wait_on "$other" '$'
  ! compgen -G "$TMX_DIR/yotei.tmp*" >/dev/null || tmx_fail "a temporary file was left behind"
  [[ ! -e "$TMX_DIR/yotei.jnl" ]] || tmx_fail "the move's journal was left behind"
  tmx send-keys -t "$holder" -l "clear" && tmx send-keys -t "$holder" Enter
  tmx send-keys -t "$other" -l "clear" && tmx send-keys -t "$other" Enter
  sleep 0.2
}

one_round main second
one_round second main
tmx_assert_sane
