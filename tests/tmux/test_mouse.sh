#!/bin/bash
# The mouse in a real terminal: the launcher turns on button tracking with SGR reports; a click
# selects entry 3 and a second click launches it; the wheel turns the calendar's month; tracking
# is off while f·1 runs a command and after the launcher ends. With QX_MOUSE=0 tracking stays off
# and the same reports change nothing; --no-mouse keeps it off too. planedt tracks the mouse
# the same way.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"
command -v faketime >/dev/null 2>&1 || { echo "faketime is not installed" >&2; exit 77; }

tmx_home qxmenu qx
printf '%s\r\n' '[Config]' 'SaverTime=600' '' '[Program]' 'Title[0]=First' 'Title[2]=Third' 'Program[2]=third' '' \
  >"$home/QX3_MENU.CFG"
# In place of the editor, f·1 runs a script that waits for a line.
printf '#!/bin/sh\necho "editor here"\nIFS= read -r line\n' >"$home/planedt"
chmod +x "$home/planedt"

# sgr BUTTON COLUMN ROW M|m: an SGR mouse report, sent as the terminal's own bytes.
sgr() {
  local report hex=()
  report=$(printf '\033[<%d;%d;%d%s' "$1" "$2" "$3" "$4")
  for ((k = 0; k < ${#report}; k++)); do hex+=("$(printf '%02x' "'${report:k:1}")"); done
  tmx send-keys -t main -H "${hex[@]}"
}
click() { sgr 0 "$1" "$2" M; sgr 0 "$1" "$2" m; }
tracking() { echo "$(tmx_format '#{mouse_standard_flag}')$(tmx_format '#{mouse_sgr_flag}')"; }
screen_without_clock() { tmx_screen | sed '2d'; }

# After the launcher, whatever input it left unread is kept in "leftover" (read for 0.3 s).
start_launcher() {
  rm -f "$home/exit-code" "$home/leftover"
  tmx_start bash -c 'faketime "2026-12-20 10:30:00" "$1/qxmenu"; status=$?
    stty -icanon -echo min 0 time 3; cat >"$1/leftover"; echo $status >"$1/exit-code"' run "$home"
  tmx_wait_for "カレンダー 2026年12月"
  tmx_wait_for "3. Third"
}

start_launcher
tmx_expect "button tracking and SGR reports on" 11 "$(tracking)"

# Entry 3 stands on row 10; a click on it selects it without launching.
click 20 10
for _ in $(seq 50); do tmx_reversed 10 "3. Third" && break; sleep 0.1; done
tmx_reversed 10 "3. Third" || tmx_fail "a click did not select entry 3"
tmx_reversed 6 "1. First" && tmx_fail "entry 1 is still selected"
[[ ! -e "$home/QX3_TEMP.BAT" ]] || tmx_fail "the first click launched"

# The wheel over the calendar: down is the next month, up the one before.
sgr 65 60 8 M
tmx_wait_for "カレンダー 2027年 1月"
sgr 64 70 10 M
sgr 64 70 10 M
tmx_wait_for "カレンダー 2026年11月"
# Over the schedule panel the wheel does nothing.
sgr 65 60 20 M
sleep 0.5
tmx_wait_for "カレンダー 2026年11月"

# f·1 hands the terminal over without tracking, and takes it back with it.
tmx_keys F1
tmx_wait_for "editor here"
tmx_expect "tracking while a command runs" 00 "$(tracking)"
tmx_keys Enter
tmx_wait_for "3. Third"
for _ in $(seq 50); do [[ "$(tracking)" == 11 ]] && break; sleep 0.1; done
tmx_expect "tracking back after the command" 11 "$(tracking)"

# A second click on the selected entry launches it; its release, a moment later, is still the
# launcher's and not left for the program after it.
sgr 0 20 10 M
sleep 0.1
sgr 0 20 10 m
tmx_wait_file "$home/exit-code"
tmx_expect "exit code after the launch" 0 "$(cat "$home/exit-code")"
[[ -e "$home/QX3_TEMP.BAT" ]] || tmx_fail "no QX3_TEMP.BAT after the second click"
grep -q "third" "$home/QX3_TEMP.BAT" || tmx_fail "QX3_TEMP.BAT does not run entry 3: $(cat "$home/QX3_TEMP.BAT")"
grep -q "qx 0 2" "$home/QX3_TEMP.BAT" || tmx_fail "QX3_TEMP.BAT does not come back to entry 3"
tmx_expect "tracking after the launcher ended" 00 "$(tracking)"

# QX_MOUSE=0: no tracking, and the same reports leave the screen as it was.
tmx_expect "input left after the launcher" "" "$(cat -v "$home/leftover")"
rm -f "$home/QX3_TEMP.BAT" "$home/exit-code"
tmx kill-server >/dev/null 2>&1 || true
tmx_start bash -c 'QX_MOUSE=0 faketime "2026-12-20 10:30:00" "$1/qxmenu"; echo $? >"$1/exit-code"' run "$home"
tmx_wait_for "カレンダー 2026年12月"
tmx_wait_for "3. Third"
tmx_expect "no tracking with QX_MOUSE=0" 00 "$(tracking)"
before="$(screen_without_clock)"
click 20 10
sgr 65 60 8 M
click 20 10
click 20 10
sleep 1
tmx_expect "the screen after the reports with QX_MOUSE=0" "$before" "$(screen_without_clock)"
[[ ! -e "$home/QX3_TEMP.BAT" ]] || tmx_fail "a click launched with QX_MOUSE=0"
tmx_keys q
tmx_wait_file "$home/exit-code"
tmx_expect "exit code after q" 1 "$(cat "$home/exit-code")"

# --no-mouse: no tracking either.
tmx kill-server >/dev/null 2>&1 || true
tmx_start "$home/qxmenu" --no-mouse
tmx_wait_for "3. Third"
tmx_expect "no tracking with --no-mouse" 00 "$(tracking)"
tmx_keys q
# qx passes it on to the launcher it starts.
tmx kill-server >/dev/null 2>&1 || true
tmx_start "$home/qx" --no-mouse
tmx_wait_for "3. Third"
tmx_expect "no tracking in the launcher of qx --no-mouse" 00 "$(tracking)"
tmx_keys q

# planedt: tracking on, a click on an entry's frame moves the mark there, --no-mouse keeps it off.
printf '%s\r\n' 'mon,first' 'tue,second' 'wed,third' >"$TMX_DIR/schedule.txt"
tmx kill-server >/dev/null 2>&1 || true
tmx_start "$BIN/planedt" "$TMX_DIR/schedule.txt"
tmx_wait_for "second"
tmx_expect "tracking in planedt" 11 "$(tracking)"
click 30 11   # the text of the second entry
for _ in $(seq 50); do tmx_row 10 | grep -qF "●" && break; sleep 0.1; done
tmx_row 10 | grep -qF "●" || tmx_fail "a click on the second entry did not move the mark there"
tmx_row 6 | grep -qF "●" && tmx_fail "the mark is still on the first entry"
tmx_keys Escape
tmx kill-server >/dev/null 2>&1 || true
tmx_start "$BIN/planedt" --no-mouse "$TMX_DIR/schedule.txt"
tmx_wait_for "second"
tmx_expect "no tracking in planedt --no-mouse" 00 "$(tracking)"
tmx_keys Escape
echo "mouse in the launcher and the editor: ok"
