#!/bin/bash
# qx asks the terminal how it draws ambiguous characters once, when it starts: the launchers it
# starts after each launch ask no more, and every program gets the answer as QX_AMBIGUOUS; a
# QX_AMBIGUOUS of the user's own decides and nothing is asked at all.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

home="$TMX_DIR/home"
mkdir -p "$home"
cp "$BIN/qxmenu" "$BIN/qx" "$home/"
printf '%s\r\n' '[Config]' '' '[Program]' 'Title[0]=Setting' "Directory[0]=$home" \
  'Program[0]=echo "got=${QX_AMBIGUOUS-unset}" >> seen.txt' '' >"$home/QX3_MENU.CFG"

# run_qx SETTING: qx started (with QX_AMBIGUOUS=SETTING unless empty), the entry launched twice,
# quit; what went to the terminal in $TMX_DIR/sent.
run_qx() {
  rm -f "$home/seen.txt" "$TMX_DIR/sent"
  tmx_start_shell
  tmx_record_start "$TMX_DIR/sent"
  local setting=""
  [[ -z "$1" ]] || setting="QX_AMBIGUOUS=$1 "
  tmx_run "cd $(printf '%q' "$home") && ${setting}./qx; echo \"qx exit=\$?\""
  tmx_wait_for "Setting"
  tmx_keys Enter
  tmx_wait_file "$home/seen.txt" "got="
  tmx_wait_for "Setting"
  tmx_keys Enter
  for ((tries = 0; tries < 100 && $(wc -l <"$home/seen.txt") < 2; tries++)); do sleep 0.05; done
  tmx_wait_for "Setting"
  tmx_keys q
  tmx_wait_for "qx exit=0"
  tmx_record_stop
  tmx kill-server >/dev/null 2>&1 || true
}
questions() { grep -o $'\e\\[6n' "$TMX_DIR/sent" | wc -l; }

run_qx ""
tmx_expect "questions to the terminal" 1 "$(questions)"
# tmux draws U+2500 one column wide.
tmx_expect "what the launched programs got" "got=narrow got=narrow" "$(tr '\r\n' '  ' <"$home/seen.txt" | xargs)"

run_qx wide
tmx_expect "questions with the user's setting" 0 "$(questions)"
tmx_expect "what the launched programs got with the user's setting" "got=wide got=wide" \
  "$(tr '\r\n' '  ' <"$home/seen.txt" | xargs)"
echo "qx asks once: ok"
