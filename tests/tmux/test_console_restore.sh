#!/bin/bash
# The terminal back end gives the terminal back on every way out (Ctrl-C and Ctrl-\ while waiting
# for a key, SIGTERM while busy, SIGHUP, a crash, every other signal that ends a program) and
# around a command that it runs through the shell.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

# Starts the demo from the shell pane and waits until its screen is up.
start_demo() {
  rm -f "$TMX_DIR/keys.log"
  tmx_run "clear; $BIN/console_demo $TMX_DIR/keys.log; echo \"demo exit=\$?\""
  tmx_wait_for "console demo ready"
}

demo_pid() { sed -n 's/^pid //p' "$TMX_DIR/keys.log"; }

# Waits for the demo's exit status and checks it, then that the terminal is sane.
expect_end() {
  tmx_wait_for "demo exit="
  tmx_expect "$1" "demo exit=$2" "$(tmx_screen | grep -o 'demo exit=[0-9]*' | tail -n 1)"
  tmx_assert_sane
}

tmx_start_shell

start_demo
tmx_keys C-c
expect_end "Ctrl-C while waiting for a key" 130

start_demo
tmx_keys b
tmx_wait_file "$TMX_DIR/keys.log" "0062 0"
kill -TERM "$(demo_pid)"
expect_end "SIGTERM while busy" 143

start_demo
kill -HUP "$(demo_pid)"
expect_end "SIGHUP while waiting" 129

start_demo
tmx_keys a
expect_end "abort" 134

start_demo
tmx_keys 'C-\'
expect_end "Ctrl-\\ while waiting for a key" 131

# Signals whose default action ends a program: each ends it so, after the terminal is back.
for signal in QUIT ILL TRAP SYS XCPU PIPE ALRM USR1 USR2 VTALRM; do
  start_demo
  kill -s "$signal" "$(demo_pid)"
  expect_end "SIG$signal" "$((128 + $(kill -l "$signal")))"
done

# A command gets the normal screen with the cursor shown; afterwards the grid is back.
start_demo
tmx_keys '!'
tmx_wait_for "shell was here"
tmx_expect "normal screen for the command" 0 "$(tmx_format '#{alternate_on}')"
tmx_expect "cursor shown for the command" 1 "$(tmx_format '#{cursor_flag}')"
tmx_wait_gone "console demo ready"
tmx_keys Enter
tmx_wait_for "console demo ready"
tmx_expect "full screen again after the command" 1 "$(tmx_format '#{alternate_on}')"
tmx_expect "frame redrawn after the command" "│日本語の予定表" "$(tmx_text 5 4 15)"
tmx_expect "cursor hidden again" 0 "$(tmx_format '#{cursor_flag}')"
tmx_keys q
expect_end "quit after the command" 0
echo "ok"
