#!/bin/bash
# planedt --calendar NAME in a terminal: the editor opens the copy of a synced calendar of the
# launcher's list, and a line deleted there is deleted in that copy alone, the main schedule and
# the other calendars' files as they were.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

command -v faketime >/dev/null 2>&1 || { echo "faketime is not installed" >&2; exit 77; }
home="$TMX_DIR/home"
mkdir -p "$home/cals"
sjis() { iconv -f UTF-8 -t CP932 | sed 's/$/\r/'; }
printf 'club,caldav:http://127.0.0.1:9/club/\nnotes,file:notes.dat\n' | sjis >"$home/QX3_CALS.CFG"
printf '2099/02/02,部活の練習\n2099/02/09,部活の試合\n' | sjis >"$home/cals/club.dat"
printf '2099/01/01,自分の予定\n' | sjis >"$home/QX3YOTEI.CFG"
printf '2099/03/03,メモ\n' | sjis >"$home/notes.dat"
cp "$home/QX3YOTEI.CFG" "$TMX_DIR/main.before"
cp "$home/notes.dat" "$TMX_DIR/notes.before"

tmx_start_shell
tmx_run "QX_HOME=$(printf '%q' "$home") faketime '2026-12-21 09:00:00' $(printf '%q' "$BIN/planedt") --calendar club; echo \"[planedt ended: \$?]\""
tmx_wait_for "2 個の予定があります。"
tmx_wait_for "部活の練習"
tmx_keys d
tmx_wait_for "削除します"
tmx_keys Enter
tmx_wait_for "1 個の予定があります。"
tmx_keys Escape
tmx_wait_for "[planedt ended: 0]"

tmx_expect "the club's copy" "2099/02/09,部活の試合" "$(iconv -f CP932 -t UTF-8 "$home/cals/club.dat" | tr -d '\r')"
cmp -s "$home/QX3YOTEI.CFG" "$TMX_DIR/main.before" || tmx_fail "the main schedule changed"
cmp -s "$home/notes.dat" "$TMX_DIR/notes.before" || tmx_fail "the file calendar changed"
tmx_assert_sane
