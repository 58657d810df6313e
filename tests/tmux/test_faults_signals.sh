#!/bin/bash
# SIGTERM, SIGHUP, SIGINT and SIGQUIT (also as Ctrl-C and Ctrl-\) sent to qxmenu and planedt run
# directly in a terminal, while they wait for a key in their lists and in their entry forms, around
# the launcher's delayed write and during the editor's sort: the terminal is sane afterwards
# (modes, normal screen, mouse tracking off), the shell's earlier output is back, the status is
# 128 + the signal, and QX3_MENU.CFG and the schedule file hold exactly their old or their new
# bytes; after every one of them the launcher's accepted edit is in the file.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

tmx_home qxmenu planedt
config="$home/QX3_MENU.CFG"
schedule="$TMX_DIR/yotei.dat"

# A configuration in the launcher's own layout, so that a write changes only the edited line; a
# long comment makes each write take a while. The saver time lets the delayed write come.
config_with_title() {
  printf '[Config]\r\nWallChangeTime=0\r\n30Line=0\r\nSaverTime=600\r\nSaverExec=\r\nSelPlan=0\r\n'
  printf '; %s\r\n' "$(head -c 2000000 /dev/zero | tr '\0' 'x')"
  printf '[Program]\r\nTitle[0]=%s\r\nProgram[0]=vi\r\n' "$1"
}
config_with_title "Editor" >"$TMX_DIR/config.old"
config_with_title "Editor x" >"$TMX_DIR/config.new"

# Schedule lines out of order, so that the sort moves nearly every one of them.
awk 'BEGIN { for (k = 300000; k > 0; k--) printf "1998/%02d/%02d,entry %d\r\n", k % 12 + 1, k % 28 + 1, k }' >"$TMX_DIR/schedule.old"

runs=0
leftovers=0

declare -A outcomes=()

# The file is exactly one of the given versions; counts which one.
expect_one_of() {
  local file="$1" what="$2"
  shift 2
  local version
  for version in "$@"; do
    if cmp -s "$file" "$version"; then
      outcomes[${version##*/}]=$((${outcomes[${version##*/}]:-0} + 1))
      return 0
    fi
  done
  tmx_fail "$what was damaged: it is none of its versions"
}

declare -A signal_number=([TERM]=15 [HUP]=1 [INT]=2 [QUIT]=3 [C-c]=2 ['C-\']=3)

# Sends the signal to the program in the pane (or types Ctrl-C or Ctrl-\) and checks the terminal
# and the status after it.
end_with() {
  local signal="$1" marker="$2" pid
  pid="$(tmx_program_pid)"
  [[ -n "$pid" ]] || tmx_fail "no program runs in the pane"
  if [[ "$signal" == C-* ]]; then tmx_keys "$signal"; else kill -s "$signal" "$pid"; fi
  tmx_wait_for "[ended: " 10
  tmx_wait_for "$marker" 5
  tmx_wait_for "[ended: $((128 + ${signal_number[$signal]}))]" 1
  tmx_assert_sane
  runs=$((runs + 1))
}

# Sleeps DELAY seconds, or for "wN" until N seconds after the whole second in which the delayed
# write is due: two seconds after the second of the last key, when the write starts.
sleep_until() {
  local keySecond="$1" delay="$2"
  if [[ "$delay" == w* ]]; then
    delay="$(awk -v k="$keySecond" -v o="${delay#w}" -v now="$(date +%s.%N)" 'BEGIN { printf "%.3f", k + 2 + o - now }')"
    [[ "$delay" == -* ]] && return 0
  fi
  sleep "$delay"
}

tmx_start_shell
signals=(TERM HUP INT QUIT C-c 'C-\')

# The launcher waiting for a key, and around its delayed write.
for signal in "${signals[@]}"; do
  for delay in idle form 1.4 2.6 w0.000 w0.002 w0.004 w0.008 w0.015; do
    cp "$TMX_DIR/config.old" "$config"
    marker="before-qxmenu-${signal//\\/backslash}-$delay"
    tmx_run "clear; echo $marker; $(printf '%q' "$home/qxmenu"); echo \"[ended: \$?]\""
    tmx_wait_for "Quix MENU"
    tmx_wait_for "1. Editor"
    if [[ "$delay" == form ]]; then
      tmx_keys e
      tmx_wait_for "コマンドライン"
    elif [[ "$delay" != idle ]]; then
      tmx_keys e
      tmx_wait_for "コマンドライン"
      tmx_type " x"
      tmx_keys Enter
      local_second="$(date +%s)"
      tmx_wait_for "1. Editor x"
      sleep_until "$local_second" "$delay"
    fi
    end_with "$signal" "$marker"
    # The launcher finishes every one of them itself: an accepted edit is written, an open form dropped.
    if [[ "$delay" == idle || "$delay" == form ]]; then
      expect_one_of "$config" "QX3_MENU.CFG after $signal at $delay" "$TMX_DIR/config.old"
    else
      expect_one_of "$config" "QX3_MENU.CFG after $signal at $delay" "$TMX_DIR/config.new"
    fi
    if [[ -e "$home/QX3_MENU.TMP" ]]; then leftovers=$((leftovers + 1)); rm -f "$home/QX3_MENU.TMP"; fi
    tmx_run "clear"
  done
done

# The sorted file, from one sort left to finish.
cp "$TMX_DIR/schedule.old" "$schedule"
tmx_run "clear; $(printf '%q' "$home/planedt") $(printf '%q' "$schedule"); echo \"[ended: \$?]\""
tmx_wait_for "個の予定があります。" 20
tmx_keys s
tmx_wait_for "RET:開始"
tmx_keys Enter
tmx_wait_for "a.追加" 60
tmx_wait_gone "ソ　ー　ト　中" 60
tmx_keys Escape
tmx_wait_for "[ended: 0]" 20
cp "$schedule" "$TMX_DIR/schedule.sorted"
cmp -s "$TMX_DIR/schedule.old" "$TMX_DIR/schedule.sorted" && tmx_fail "the sort changed nothing"

# The editor waiting for a key, and at moments during its sort.
for signal in "${signals[@]}"; do
  for delay in idle form 0 0.1 0.25 0.5 0.8; do
    cp "$TMX_DIR/schedule.old" "$schedule"
    marker="before-planedt-${signal//\\/backslash}-$delay"
    tmx_run "clear; echo $marker; $(printf '%q' "$home/planedt") $(printf '%q' "$schedule"); echo \"[ended: \$?]\""
    tmx_wait_for "個の予定があります。" 20
    if [[ "$delay" == form ]]; then
      tmx_keys a
      tmx_wait_for "保存終了"
    elif [[ "$delay" != idle ]]; then
      tmx_keys s
      tmx_wait_for "RET:開始"
      tmx_keys Enter
      sleep "$delay"
    fi
    end_with "$signal" "$marker"
    expect_one_of "$schedule" "the schedule after $signal at $delay" "$TMX_DIR/schedule.old" "$TMX_DIR/schedule.sorted"
    if compgen -G "$TMX_DIR/yotei.tmp*" >/dev/null; then leftovers=$((leftovers + 1)); rm -f "$TMX_DIR"/yotei.tmp*; fi
    tmx_run "clear"
  done
done

echo "signal runs: $runs, every file whole (configuration old ${outcomes[config.old]:-0}, written" \
  "${outcomes[config.new]:-0}; schedule unsorted ${outcomes[schedule.old]:-0}, sorted" \
  "${outcomes[schedule.sorted]:-0}); temporary files left behind: $leftovers"
