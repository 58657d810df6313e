#!/bin/bash
# planedt -- -odd-name edits a file whose name starts with "-"; without the "--" that name is an
# unknown option, answered with exit 2 before any file is made.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

planedt="$(printf '%q' "$BIN/planedt")"
tmx_start_shell
tmx_run "$planedt -odd-name; echo \"[planedt ended: \$?]\""
tmx_wait_for "[planedt ended: 2]"
[[ ! -e "$TMX_DIR/-odd-name" ]] || tmx_fail "the unknown option made a file"

tmx_run "clear; $planedt -- -odd-name; echo \"[planedt ended: \$?]\""
tmx_wait_for "予定編集プログラム"
tmx_wait_for "0 個の予定があります。"
[[ -f "$TMX_DIR/-odd-name" ]] || tmx_fail "the file -odd-name was not made"
tmx_keys Escape
tmx_wait_for "[planedt ended: 0]"
tmx_assert_sane
echo "planedt -- -odd-name: ok"
