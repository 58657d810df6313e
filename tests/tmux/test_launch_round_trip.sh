#!/bin/bash
# The round trip through qx: Return runs the entry's program in its directory with the terminal,
# the launcher comes back on the same page and entry with the schedule cache it left, and "q"
# ends qx leaving no launch files.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

home="$TMX_DIR/home dir"   # a blank in the home must not matter
mkdir -p "$home/work"
cp "$BIN/qxmenu" "$BIN/qx" "$home/"
# Page 2 ("２"), entry 3: slot 1 * 9 + 2 = 11.
printf '%s\r\n' '[Config]' '' '[Program]' 'MenuTitle[1]=Round trip' 'Title[11]=Marker' \
  "Directory[11]=$home/work" 'Program[11]=pwd > marker.txt && echo ran && sleep 1' '' >"$home/QX3_MENU.CFG"

# An entry on every day, in a schedule last changed a minute ago.
for day in sun mon tue wed thu fri sat; do printf '%s,Daily round\r\n' "$day"; done >"$home/QX3YOTEI.CFG"
touch -d '-1 minute' "$home/QX3YOTEI.CFG"

tmx_start_shell
tmx_run "cd $(printf '%q' "$home") && ./qx; echo \"qx exit=\$?\""
tmx_wait_for "Quix MENU"
tmx_wait_file "$home/QX3YOTEI.STP" "/"
cache_inode=$(stat -c %i "$home/QX3YOTEI.TMP")

tmx_keys Right Down Down
tmx_wait_for "Round trip"
tmx_keys Enter
tmx_wait_file "$home/work/marker.txt" "$home/work"
tmx_wait_for "ran"
tmx_wait_for "Quix MENU"
tmx_wait_for "Round trip"
tmx_wait_for "Daily round"
[[ "$(stat -c %i "$home/QX3YOTEI.TMP")" == "$cache_inode" ]] || tmx_fail "the launcher after the launch made the cache again"

# The page column shows page 2 reversed and the menu entry 3 reversed again.
tmx_reversed 6 "２" || tmx_fail "page 2 is not highlighted after the return"
tmx_reversed 10 "3. Marker" || tmx_fail "entry 3 is not highlighted after the return"

tmx_keys q
tmx_wait_for "qx exit=0"
tmx_assert_sane
[[ ! -e "$home/QX3_TEMP.BAT" ]] || tmx_fail "QX3_TEMP.BAT is left behind"
[[ ! -e "$home/QX3YOTEI.TMP" ]] || tmx_fail "QX3YOTEI.TMP is left behind"
[[ ! -e "$home/QX3YOTEI.STP" ]] || tmx_fail "QX3YOTEI.STP is left behind"
echo "round trip through qx: ok"
