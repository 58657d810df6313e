#!/bin/bash
# The editor's move of old entries ended at each step of its writes, as a kill -9 would end it
# (a seam in the machine layer ends it there). The next start of the editor takes the move back
# or finishes it: every line is then in exactly one of the schedule and yotei.old, and a move
# after that gives the files an uninterrupted move gives.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

file="$TMX_DIR/yotei.dat"
archive="$TMX_DIR/yotei.old"
# Past on any day the test runs: the clock is not set.
schedule=$'1997/03/01,old one\r\nwed,meeting\r\n1996/12/24,old two\r\n03/05,birthday\r\n'
earlier=$'1990/01/01,earlier\r\n'
kept=$'wed,meeting\r\n03/05,birthday\r\n'
moved="$earlier"$'1997/03/01,old one\r\n1996/12/24,old two\r\n'
lines_of() { cat "$@" 2>/dev/null | tr -d '\r' | sort; }

tmx_start_shell
run=0
editor() {
  run=$((run + 1))
  tmx_run "clear; QX_STOP_AT_STEP=$1 $(printf '%q' "$BIN/planedt") $(printf '%q' "$file"); echo \"[run $run ended: \$?]\""
  tmx_wait_for "個の予定があります。"
}

step=1
while :; do
  printf '%s' "$schedule" >"$file"
  printf '%s' "$earlier" >"$archive"
  all="$(lines_of "$file" "$archive")"
  editor "$step"
  tmx_keys o
  tmx_wait_for "RET:削除"
  tmx_keys Enter
  # Ended at the step, or through the whole move when no step was left to end at.
  for ((tries = 200; tries > 0; tries--)); do
    tmx_screen | grep -qF -e "[run $run ended:" -e "2 個の予定があります。" && break
    sleep 0.05
  done
  if tmx_screen | grep -qF "[run $run ended: 86]"; then
    # The next start puts things right before it shows the list.
    editor 0
    tmx_keys Escape
    tmx_wait_for "[run $run ended: 0]"
    tmx_expect "every line in one file after the end at step $step" "$all" "$(lines_of "$file" "$archive")"
    now="$(od -An -c <"$archive")"
    [[ "$now" == "$(printf '%s' "$earlier" | od -An -c)" || "$now" == "$(printf '%s' "$moved" | od -An -c)" ]] ||
      tmx_fail "yotei.old half moved after the end at step $step"
    [[ ! -e "$TMX_DIR/yotei.jnl" ]] || tmx_fail "the journal was left after the end at step $step"
    ! compgen -G "$TMX_DIR/yotei.tmp*" >/dev/null || tmx_fail "a temporary file was left after step $step"
    editor 0
    tmx_keys o
    tmx_wait_for "RET:削除"
    tmx_keys Enter
    tmx_wait_for "2 個の予定があります。"
    tmx_keys Escape
    tmx_wait_for "[run $run ended: 0]"
    tmx_expect "the schedule after a move following step $step" "$(printf '%s' "$kept" | od -An -c)" "$(od -An -c <"$file")"
    tmx_expect "yotei.old after a move following step $step" "$(printf '%s' "$moved" | od -An -c)" "$(od -An -c <"$archive")"
    step=$((step + 1))
    continue
  fi
  tmx_wait_for "2 個の予定があります。"
  tmx_keys Escape
  tmx_wait_for "[run $run ended: 0]"
  break
done
[[ "$step" -ge 9 ]] || tmx_fail "only $((step - 1)) steps were found in a move"
echo "ended at each of $((step - 1)) steps; every line in exactly one file each time"
