#!/bin/bash
# Launches that go wrong, through qx: a missing program's error stays on the screen until Return
# and the launcher then comes back on the same page and entry; a bare program name runs the file
# of the entry's directory; Ctrl-C ends the launched program only; a launcher killed outright
# leaves the terminal as qx found it.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

home="$TMX_DIR/home"
work="$TMX_DIR/it's a \$work dir"
mkdir -p "$home" "$work"
cp "$BIN/qxmenu" "$BIN/qx" "$home/"
printf '#!/bin/sh\npwd > started.txt\n' >"$work/game"
chmod +x "$work/game"
# Page 2 ("２"), entries 3 and 4: slots 1 * 9 + 2 = 11 and 12.
printf '%s\r\n' '[Config]' '' '[Program]' 'MenuTitle[1]=Failures' 'Title[11]=Missing' \
  "Directory[11]=$work" 'Program[11]=no-such-program --x' 'Title[12]=Bare name' \
  "Directory[12]=$work" 'Program[12]=game' 'Title[13]=Sleeper' 'Program[13]=sleep 60' '' \
  >"$home/QX3_MENU.CFG"

tmx_start_shell
tmx_run "cd $(printf '%q' "$home") && ./qx; echo \"qx exit=\$?\""
tmx_wait_for "Quix MENU"
tmx_keys Right Down Down
tmx_wait_for "Failures"
tmx_keys Enter

tmx_wait_for "no-such-program: not found"
tmx_wait_for "press Return"
sleep 1
tmx_screen | grep -qF "no-such-program: not found" || tmx_fail "the error was wiped before Return"
tmx_expect "the launcher waits for Return" 0 "$(tmx_format '#{alternate_on}')"
tmx_keys Enter
tmx_wait_for "Quix MENU"
tmx_wait_for "Failures"
tmx_reversed 6 "２" || tmx_fail "page 2 is not highlighted after the return"
tmx_reversed 10 "3. Missing" || tmx_fail "entry 3 is not highlighted after the return"

tmx_keys Down Enter
tmx_wait_file "$work/started.txt" "$work"
tmx_wait_for "Quix MENU"
tmx_wait_for "Failures"
tmx_reversed 12 "4. Bare name" || tmx_fail "entry 4 is not highlighted after the return"

tmx_keys Down Enter
tmx_wait_gone "Quix MENU"
sleep 0.5
tmx_keys C-c
tmx_wait_for "Quix MENU" 5
tmx_wait_for "Failures"
tmx_reversed 14 "5. Sleeper" || tmx_fail "entry 5 is not highlighted after Ctrl-C"

launcher="$(ps -o pid= --ppid "$(tmx_program_pid)" | tr -d ' ')"
[[ -n "$launcher" ]] || tmx_fail "qxmenu does not run under qx"
kill -KILL "$launcher"
tmx_wait_for "qx exit=1"
tmx_wait_for "qxmenu ended with exit code 137"
tmx_assert_sane
echo "launch failures through qx: ok"
