#!/bin/bash
# The commands of QX_REMIND_COMMAND in a terminal: a command that hangs is ended at its bound
# (QX_REMIND_TIMEOUT) with everything it started, also when it ignores SIGTERM, while the launcher
# goes on; and one still running when the launcher quits, when Ctrl-C ends qx, or when the
# launcher is killed outright, does not outlive it.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"
command -v faketime >/dev/null 2>&1 || { echo "faketime is not installed" >&2; exit 77; }
tmx_home qxmenu qx
printf 'mon@10:12,会議\r\n' | iconv -f UTF-8 -t CP932 >"$home/QX3YOTEI.CFG"

# The pid in FILE once the command wrote it.
pid_in() {
  local tries
  for ((tries = 200; tries > 0; tries--)); do
    [[ -s "$1" ]] && { cat "$1"; return 0; }
    sleep 0.05
  done
  tmx_fail "the reminder's command did not start ($1)"
}
running() { [[ -n "$(ps -o stat= -p "$1" 2>/dev/null | grep -v Z)" ]]; }
expect_gone() {
  local pid="$1" seconds="$2" what="$3" tries
  for ((tries = seconds * 20; tries > 0; tries--)); do
    running "$pid" || return 0
    sleep 0.05
  done
  tmx_fail "$what: the reminder's command $pid still runs"
}

# In the pane: the launcher (or qx) told of 10:12 at once, its command writing its pid to FILE.
start_told() {
  local program="$1" file="$2" command="$3" timeout="${4:-}"
  # What was told is kept for the next start of the day: each start here tells it anew.
  rm -f "$file" "$home/QX3YOTEI.RMD"
  tmx_run "clear; QX_REMIND=15 QX_REMIND_TIMEOUT=$timeout QX_REMIND_COMMAND=$(printf '%q' "echo \$\$ >$file; $command") faketime '2026-12-21 10:00:00' $(printf '%q' "$home/$program"); echo \"[ended: \$?]\""
  tmx_wait_for "まもなく 10:12 会議"
}

tmx_start_shell

# A command that ignores SIGTERM and keeps a child, bounded at 2 s: gone, child and all, while the
# launcher goes on.
start_told qxmenu "$TMX_DIR/hang.pid" "sleep 300 & echo \$! >$TMX_DIR/hang.child; trap '' TERM; while :; do sleep 1; done" 2
command_pid="$(pid_in "$TMX_DIR/hang.pid")"
child_pid="$(pid_in "$TMX_DIR/hang.child")"
running "$command_pid" || tmx_fail "the command did not run"
expect_gone "$child_pid" 10 "at the bound"
expect_gone "$command_pid" 10 "after the grace"
tmx_screen | grep -qF "Quix MENU" || tmx_fail "the launcher did not go on"
tmx_keys q
tmx_wait_for "[ended: 1]"

# yes at full speed: gone when the launcher quits.
start_told qxmenu "$TMX_DIR/quit.pid" "exec yes >/dev/null"
command_pid="$(pid_in "$TMX_DIR/quit.pid")"
running "$command_pid" || tmx_fail "yes did not run"
tmx_keys q
tmx_wait_for "[ended: 1]"
expect_gone "$command_pid" 5 "after q"

# Through qx, ended by Ctrl-C.
start_told qx "$TMX_DIR/qx.pid" "exec yes >/dev/null"
command_pid="$(pid_in "$TMX_DIR/qx.pid")"
tmx_keys C-c
tmx_wait_for "[ended: 130]"
expect_gone "$command_pid" 5 "after Ctrl-C in qx"
tmx_assert_sane

# The launcher killed outright.
start_told qxmenu "$TMX_DIR/kill.pid" "exec yes >/dev/null"
command_pid="$(pid_in "$TMX_DIR/kill.pid")"
kill -KILL "$(tmx_program_pid)"
tmx_wait_for "[ended: 137]"
expect_gone "$command_pid" 5 "after the launcher was killed"
tmx_run "reset"
echo "reminder commands: ok"
