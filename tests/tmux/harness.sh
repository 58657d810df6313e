# Shell functions for whole-program tests in tmux; source this file from a test script (bash).
#
# Every test script gets its own tmux server (socket `tmux -L qx-test-<pid>-<random>`), one
# 80 x 25 pane with LANG=C.UTF-8 and TERM=tmux-256color, and a scratch directory $TMX_DIR. The
# server and the directory are removed when the script exits.
#
#   tmx_home PROGRAM...           make $home, a portable launcher home in $TMX_DIR, with the named
#                                 programs of $BIN copied into it
#   tmx_start_shell               start the server with a plain bash in the pane (prompt "$ ",
#                                 working directory $TMX_DIR)
#   tmx_start CMD [ARG...]        start the server with CMD running in the pane (in $TMX_DIR, under
#                                 a bash that records its exit status); see tmx_wait_exit
#   tmx_run LINE                  type LINE into the pane's shell and press Enter
#   tmx_keys KEY...               press keys by their tmux names: Enter Escape Left S-Left Right Up
#                                 Down Home End PageUp PageDown IC (Insert) DC (Delete) BSpace Tab
#                                 Space F1..F6 C-c, or plain characters such as q
#   tmx_type TEXT                 type TEXT as it is (UTF-8 arrives as a terminal would send it)
#   tmx_wait_for TEXT [SECONDS]   wait until TEXT is on the screen (default 10 s); fail otherwise
#   tmx_wait_gone TEXT [SECONDS]  wait until TEXT is no longer on the screen
#   tmx_wait_exit [SECONDS]       wait until the program of tmx_start has ended; print its exit
#                                 status (128 + N when signal N ended it)
#   tmx_wait_file FILE [TEXT] [SECONDS]  wait until FILE exists (and holds a line containing TEXT)
#   tmx_wait_on SESSION TEXT [SECONDS]  tmx_wait_for in another session (one made with
#                                 `tmx new-session -d -s SESSION ...`, a second terminal)
#   tmx_screen_of SESSION, tmx_keys_to SESSION KEY...  tmx_screen and tmx_keys there
#   tmx_dismiss TEXT              wait for the message TEXT, press Space and wait until it is gone
#   tmx_retitle TEXT SHOWN        in the launcher: open the entry form (e), type TEXT at the end of
#                                 the title, accept it with Return and wait until SHOWN is listed
#   tmx_screen                    print the screen as 25 lines of text
#   tmx_row N                     print screen row N (1-25) as text
#   tmx_row_attrs N               print screen row N with its attributes as escape sequences
#                                 (e.g. ESC[36m before cyan text, ESC[7m reverse, ESC[5m blink)
#   tmx_reversed ROW TEXT         succeed when TEXT starts reversed (ESC[7m, maybe among other
#                                 attributes) on screen row ROW
#   tmx_text ROW COL LEN          print LEN columns of row ROW from column COL (1-based; a wide
#                                 character counts two columns), padded with blanks to LEN columns
#   tmx_format FORMAT             the pane's tmux format, e.g. '#{cursor_flag}', '#{alternate_on}'
#   tmx_program_pid               the pid of the program in the pane (the child of the pane's shell)
#   tmx_resize COLUMNS ROWS       resize the pane's window
#   tmx_record_start FILE         copy everything written to the terminal into FILE ...
#   tmx_record_stop               ... until this is called
#   tmx_assert_sane               fail unless the terminal is back to normal: normal screen,
#                                 cursor shown, mouse tracking off and, in a shell pane, echo and
#                                 canonical mode on
#   tmx_expect WHAT EXPECTED ACTUAL   fail with WHAT when EXPECTED and ACTUAL differ
#   tmx_fail MESSAGE              print MESSAGE and the screen to stderr and exit 1
#
# `faketime DATE CMD...` works as the Debian command does, without its semaphore (see below).
# A script without tmux exits with 77, which CTest reports as skipped.

if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed" >&2
  exit 77
fi

export LANG=C.UTF-8 LC_ALL=C.UTF-8
TMX_SOCKET="qx-test-$$-$RANDOM"
TMX_DIR="$(mktemp -d "${TMPDIR:-/tmp}/qx-test.XXXXXX")"
TMX_SHELL_PANE=0

# `faketime DATE COMMAND...` in a test runs through libfaketime itself: the faketime wrapper keeps
# a semaphore named after its pid, and one left by a killed run makes a later wrapper fail.
tmx_faketime_lib="$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -1)"
if [[ -n "$tmx_faketime_lib" ]]; then
  mkdir -p "$TMX_DIR/.clock"
  printf '%s\n' '#!/bin/bash' 'date="$1"; shift' \
    "exec env LD_PRELOAD=$(printf '%q' "$tmx_faketime_lib") FAKETIME=\"@\$date\" \"\$@\"" \
    >"$TMX_DIR/.clock/faketime"
  chmod +x "$TMX_DIR/.clock/faketime"
  export PATH="$TMX_DIR/.clock:$PATH"
fi

tmx_cleanup() {
  tmux -L "$TMX_SOCKET" kill-server >/dev/null 2>&1 || true
  # A directory a test made read-only keeps an ordinary user (not root) from removing its files.
  chmod -R u+w "$TMX_DIR" 2>/dev/null || true
  rm -rf "$TMX_DIR"
}
trap tmx_cleanup EXIT

tmx() { tmux -L "$TMX_SOCKET" "$@"; }

tmx_home() {
  home="$TMX_DIR/home"
  mkdir -p "$home"
  local program
  for program in "$@"; do cp "$BIN/$program" "$home/"; done
}

tmx_fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  tmx capture-pane -p -t main >&2 2>/dev/null || true
  echo "----------------" >&2
  exit 1
}

tmx_expect() {
  if [[ "$2" != "$3" ]]; then
    tmx_fail "$1: expected [$2], got [$3]"
  fi
}

tmx_write_config() {
  local terminal=screen
  if infocmp tmux-256color >/dev/null 2>&1; then terminal=tmux-256color; fi
  # tmux runs a pane's command through this shell; bash runs a lone command in its own place,
  # so the pane's process is the one the test started. A login shell of /bin/sh (dash, as
  # useradd gives) would fork it, and a signal meant for the program would reach the shell.
  cat >"$TMX_DIR/tmux.conf" <<EOF
set -g default-shell $(command -v bash)
set -g default-terminal $terminal
set -g status off
set -g remain-on-exit on
set -g escape-time 0
set -g history-limit 100
EOF
}

tmx_new_session() {
  tmx_write_config
  tmx -f "$TMX_DIR/tmux.conf" new-session -d -s main -x 80 -y 25 -c "$TMX_DIR" "$@" ||
    tmx_fail "tmux could not start"
}

tmx_start_shell() {
  TMX_SHELL_PANE=1
  tmx_new_session "env PS1='\$ ' LANG=C.UTF-8 LC_ALL=C.UTF-8 bash --norc --noprofile -i"
  tmx_wait_for '$' 10
}

# The status goes to a file: tmux's own record of it can be lost when the pty closes first.
tmx_start() {
  TMX_SHELL_PANE=0
  local line="" word
  for word in "$@"; do line+=" $(printf '%q' "$word")"; done
  rm -f "$TMX_DIR/.exit-status"
  tmx_new_session "env LANG=C.UTF-8 LC_ALL=C.UTF-8 bash -c '\"\$@\"; echo \$? >$TMX_DIR/.exit-status' run$line"
}

tmx_run() { tmx send-keys -t main -l "$1" && tmx send-keys -t main Enter; }
tmx_keys() { tmx send-keys -t main "$@"; }
tmx_type() { tmx send-keys -t main -l "$1"; }

tmx_screen() { tmx capture-pane -p -t main; }
tmx_row() { tmx capture-pane -p -t main -S "$(($1 - 1))" -E "$(($1 - 1))"; }
tmx_row_attrs() { tmx capture-pane -p -e -t main -S "$(($1 - 1))" -E "$(($1 - 1))"; }

tmx_reversed() { tmx_row_attrs "$1" | grep -qP "\e\[7m(\e\[[0-9;]*m)*\Q$2\E"; }

tmx_text() {
  tmx_row "$1" | TMX_COL="$2" TMX_LEN="$3" perl -CS -ne '
    chomp;
    my ($from, $length) = ($ENV{TMX_COL}, $ENV{TMX_LEN});
    my ($column, $out, $width) = (1, "", 0);
    for my $ch (split //) {
      my $w = ($ch =~ /\p{Ea=W}|\p{Ea=F}/) ? 2 : 1;
      if ($column >= $from && $column + $w <= $from + $length) { $out .= $ch; $width += $w; }
      $column += $w;
    }
    print $out, " " x ($length - $width), "\n";'
}

tmx_format() { tmx display-message -p -t main "$1"; }

tmx_program_pid() { ps -o pid= --ppid "$(tmx_format '#{pane_pid}')" | head -n 1 | tr -d ' '; }

tmx_resize() { tmx resize-window -t main -x "$1" -y "$2"; }

tmx_record_start() { tmx pipe-pane -O -t main "cat >>$(printf '%q' "$1")"; }
tmx_record_stop() {
  tmx pipe-pane -t main
  sleep 0.2
}

tmx_wait_for() {
  local text="$1" seconds="${2:-10}" tries
  for ((tries = seconds * 20; tries > 0; tries--)); do
    if tmx_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  tmx_fail "\"$text\" did not appear within ${seconds}s"
}

tmx_screen_of() { tmx capture-pane -p -t "$1"; }
tmx_keys_to() {
  local session="$1"
  shift
  tmx send-keys -t "$session" "$@"
}
tmx_wait_on() {
  local session="$1" text="$2" seconds="${3:-10}" tries
  for ((tries = seconds * 20; tries > 0; tries--)); do
    if tmx_screen_of "$session" | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  tmx_screen_of "$session" >&2
  tmx_fail "\"$text\" did not appear in $session within ${seconds}s"
}

tmx_wait_gone() {
  local text="$1" seconds="${2:-10}" tries
  for ((tries = seconds * 20; tries > 0; tries--)); do
    if ! tmx_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  tmx_fail "\"$text\" was still there after ${seconds}s"
}

tmx_wait_exit() {
  local seconds="${1:-10}" tries
  for ((tries = seconds * 20; tries > 0; tries--)); do
    if [[ -s "$TMX_DIR/.exit-status" ]]; then
      cat "$TMX_DIR/.exit-status"
      return 0
    fi
    sleep 0.05
  done
  tmx_fail "the program did not end within ${seconds}s"
}

tmx_wait_file() {
  local file="$1" text="${2:-}" seconds="${3:-10}" tries
  for ((tries = seconds * 20; tries > 0; tries--)); do
    if [[ -f "$file" ]] && grep -qF -- "$text" "$file"; then return 0; fi
    sleep 0.05
  done
  tmx_fail "$file did not get \"$text\" within ${seconds}s"
}

tmx_dismiss() {
  tmx_wait_for "$1"
  tmx_keys Space
  tmx_wait_gone "$1"
}

tmx_retitle() {
  tmx_keys e
  tmx_wait_for "コマンドライン"
  tmx_type "$1"
  tmx_keys Enter
  tmx_wait_for "$2"
}

tmx_assert_sane() {
  tmx_expect "normal screen (not the alternate one)" 0 "$(tmx_format '#{alternate_on}')"
  tmx_expect "cursor shown" 1 "$(tmx_format '#{cursor_flag}')"
  tmx_expect "mouse tracking off" 0000 \
    "$(tmx_format '#{mouse_standard_flag}#{mouse_button_flag}#{mouse_any_flag}#{mouse_sgr_flag}')"
  if [[ "$TMX_SHELL_PANE" == 1 ]]; then
    # The typed line shows "$m"; only the answer shows the modes themselves.
    tmx_run 'm=$(stty -a|grep -ow -E -- "-?(icanon|echo)"|tr "\n" " ");echo "[tty: $m]"'
    local tries modes=""
    for ((tries = 100; tries > 0; tries--)); do
      modes="$(tmx_screen | grep -F '[tty: ' | grep -vF '$m' | tail -n 1 || true)"
      [[ -n "$modes" ]] && break
      sleep 0.05
    done
    tmx_expect "terminal modes afterwards" "[tty: icanon echo ]" "$modes"
  fi
}
