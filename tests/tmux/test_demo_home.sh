#!/bin/bash
# The demo home as demo/start.sh makes it: its notepad entry on page 2 runs $EDITOR, and vi where
# EDITOR is not set (a minimal system has no nano); qx comes back to the entry after each.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"
repo="$(cd "$(dirname "$0")/../.." && pwd)"

demo="$TMX_DIR/demo"
bash "$repo/demo/make_home.sh" "$demo" >/dev/null
cp "$BIN/qxmenu" "$BIN/qx" "$BIN/planedt" "$demo/"
# Stand-ins for the two editors, each noting its name, directory and arguments.
tools="$TMX_DIR/tools"
mkdir -p "$tools"
for editor in vi my-editor; do
  printf '#!/bin/sh\necho "%s $(pwd) $*" >>%q\n' "$editor" "$TMX_DIR/edited" >"$tools/$editor"
  chmod +x "$tools/$editor"
done

tmx_start_shell
tmx_run "cd $(printf '%q' "$demo") && unset EDITOR QX_HOME && PATH=$(printf '%q' "$tools"):\$PATH ./qx"
tmx_wait_for "Quix MENU"
# Page 2, its first entry.
tmx_keys Right
tmx_wait_for '1. メモ帳 ($EDITOR, else vi)'
tmx_keys 1
tmx_wait_file "$TMX_DIR/edited" "vi $demo memo.txt"
tmx_wait_for "Quix MENU"
tmx_wait_for '1. メモ帳 ($EDITOR, else vi)'
tmx_keys q
tmx_wait_for '$ '

tmx_run "EDITOR=my-editor PATH=$(printf '%q' "$tools"):\$PATH ./qx 1 0"
tmx_wait_for '1. メモ帳 ($EDITOR, else vi)'
tmx_keys 1
tmx_wait_file "$TMX_DIR/edited" "my-editor $demo memo.txt"
tmx_wait_for "Quix MENU"
tmx_keys q
[[ "$(wc -l <"$TMX_DIR/edited")" == 2 ]] || tmx_fail "the editors ran: $(cat "$TMX_DIR/edited")"
echo "demo home: ok"
