#!/bin/bash
# The launcher and the editor on a terminal whose terminfo entry pads its strings (vt100: cup
# with $<5>, sgr0 with $<2>): no padding reaches the screen at the start, in a frame or at the
# end. A terminal that cannot be used is named in the message: an unknown TERM, one without
# cursor addressing, none at all; each ends with exit status 2 and the terminal untouched.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

infocmp vt100 >/dev/null 2>&1 || { echo "the terminfo entry vt100 is not installed" >&2; exit 77; }
tmx_home qxmenu planedt
printf 'sun,Weekly check\r\n' >"$home/QX3YOTEI.CFG"
tmx_start_shell

tmx_record_start "$TMX_DIR/vt100.out"
tmx_run "clear; cd $(printf '%q' "$home") && TERM=vt100 ./qxmenu; echo \"[qxmenu ended: \$?]\""
tmx_wait_for "Quix MENU"
tmx_keys F1
tmx_wait_for "1 個の予定があります。"
tmx_keys Down Escape
tmx_wait_for "Quix MENU"
tmx_keys q
tmx_wait_for "[qxmenu ended: 1]"
tmx_record_stop
[[ -s "$TMX_DIR/vt100.out" ]] || tmx_fail "nothing was recorded"
if grep -qF '$<' "$TMX_DIR/vt100.out"; then
  tmx_fail "padding was sent as text: $(grep -aoF -m3 '$<' "$TMX_DIR/vt100.out" | head -3 | tr '\n' ' ')"
fi
! tmx_screen | grep -qF '$<' || tmx_fail "padding on the screen"
tmx_assert_sane

# run_with TERM-SETTING PROGRAM: the program's exit status in $status, its standard error in
# $TMX_DIR/err.
# Each run's marker has its number, so that the one of the run before is never taken for it;
# its words apart, so that the line as typed is not either.
runs=0
run_with() {
  rm -f "$TMX_DIR/err"
  runs=$((runs + 1))
  tmx_run "clear; env $1 $(printf '%q' "$home/$2") 2>$(printf '%q' "$TMX_DIR/err"); echo \"[run $runs\" \"ended: \$?]\""
  tmx_wait_for "[run $runs ended: "
  status="$(tmx_screen | grep -o "\[run $runs ended: [0-9]*\]" | tail -1 | sed 's/.*: //' | tr -dc '0-9')"
}

cases=(
  "TERM=xyz-no-such|the terminal type 'xyz-no-such' is not known (terminfo)"
  "TERM=dumb|the terminal type 'dumb' has no cursor addressing"
  "-u TERM|TERM is not set"
  "TERM=|TERM is not set"
)
for program in qxmenu planedt; do
  for entry in "${cases[@]}"; do
    setting="${entry%%|*}" message="${entry#*|}"
    run_with "$setting" "$program"
    tmx_expect "$program with $setting: exit status" 2 "$status"
    [[ "$(cat "$TMX_DIR/err")" == "$program: $message"* ]] || tmx_fail "$program with $setting: $(cat "$TMX_DIR/err")"
    [[ "$(cat "$TMX_DIR/err")" == *"; try TERM=xterm-256color" ]] ||
      tmx_fail "$program with $setting: no type suggested: $(cat "$TMX_DIR/err")"
    tmx_assert_sane
  done
done
echo "terminal types: ok"
