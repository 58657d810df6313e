#!/bin/bash
# cmake --install into a prefix, where planedt --sync reaches the installed planedt-sync; then
# the installed programs as an ordinary user with a read-only bin directory: the launcher's files
# appear in $XDG_CONFIG_HOME/qxmenu/, f·1 starts the installed planedt on the schedule there, and
# a launch through the installed qx comes back, also with a relative QX_HOME; a home that cannot
# be made stops the launcher with a message.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

command -v cmake >/dev/null 2>&1 || { echo "cmake is not installed" >&2; exit 77; }
as_user=""
if [[ "$(id -u)" == 0 ]]; then
  command -v setpriv >/dev/null 2>&1 || { echo "skipped as root: setpriv is not installed" >&2; exit 77; }
  as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"
fi

prefix="$TMX_DIR/prefix"
cmake --install "$(dirname "$BIN")" --prefix "$prefix" >"$TMX_DIR/install.log" ||
  tmx_fail "cmake --install failed: $(cat "$TMX_DIR/install.log")"
for name in qxmenu qx planedt; do
  [[ -x "$prefix/bin/$name" ]] || tmx_fail "$name is not installed in bin"
  [[ -f "$prefix/share/man/man1/$name.1" ]] || tmx_fail "$name.1 is not installed in share/man/man1"
done
[[ -x "$prefix/bin/planedt-sync" ]] || tmx_fail "planedt-sync is not installed in bin"
# The installed planedt hands --sync over to it: the sync gets as far as the server (port 1
# refuses at once).
sync_status=0
HOME="$TMX_DIR" "$prefix/bin/planedt" --sync http://127.0.0.1:1/alice/calendar/ "$TMX_DIR/sync.dat" \
  2>"$TMX_DIR/sync.err" || sync_status=$?
[[ "$sync_status" == 1 ]] && grep -q "^planedt: sync failed: the server cannot be reached" "$TMX_DIR/sync.err" ||
  tmx_fail "the installed planedt --sync: $sync_status, $(cat "$TMX_DIR/sync.err")"
chmod 0755 "$TMX_DIR" "$prefix"
chmod 0555 "$prefix/bin"
config="$TMX_DIR/config"
home="$config/qxmenu"
work="$TMX_DIR/work"
mkdir -p "$config" "$work" "$TMX_DIR/cwd"
chmod 0777 "$config" "$work" "$TMX_DIR/cwd"
bin_before="$(ls -la "$prefix/bin")"

qx_line="cd $(printf '%q' "$TMX_DIR/cwd") && $as_user env QX_HOME= XDG_CONFIG_HOME=$(printf '%q' "$config") \
HOME=/nonexistent $(printf '%q' "$prefix/bin/qx"); echo \"[qx ended: \$?]\""

# Return launches the entry; the launcher comes back on it and "q" ends qx.
launch_and_quit() {
  rm -f "$work/marker.txt"
  tmx_keys Enter
  tmx_wait_file "$work/marker.txt" "$work"
  tmx_wait_for "ran"
  tmx_wait_for "1. Marker"
  tmx_keys q
  tmx_wait_for "[qx ended: 0]"
}

tmx_start_shell

# The first start makes the home and its configuration there.
tmx_run "$qx_line"
tmx_wait_for "Quix MENU"
tmx_wait_file "$home/QX3_MENU.CFG" "[Config]"
tmx_keys q
tmx_wait_for "[qx ended: 0]"
[[ -d "$home" ]] || tmx_fail "the home $home was not made"

# An entry and a schedule in that home.
printf '%s\r\n' '[Config]' '' '[Program]' 'Title[0]=Marker' "Directory[0]=$work" \
  'Program[0]=pwd > marker.txt && echo ran && sleep 1' '' >"$home/QX3_MENU.CFG"
printf 'sun,Weekly check\r\n' >"$home/QX3YOTEI.CFG"
[[ -z "$as_user" ]] || chown -R nobody:nogroup "$home"

tmx_run "clear; $qx_line"
tmx_wait_for "1. Marker"
tmx_keys F1
tmx_wait_for "予定編集プログラム"
tmx_wait_for "1 個の予定があります。"
tmx_wait_for "Weekly check"
tmx_keys Escape
tmx_wait_for "1. Marker"
launch_and_quit
tmx_assert_sane

# A relative QX_HOME names the same home after the launch has changed qx's directory.
tmx_run "clear; cd $(printf '%q' "$TMX_DIR") && $as_user env QX_HOME=config/qxmenu XDG_CONFIG_HOME=/nonexistent \
$(printf '%q' "$prefix/bin/qx"); echo \"[qx ended: \$?]\""
tmx_wait_for "1. Marker"
launch_and_quit
[[ ! -e "$work/config" ]] || tmx_fail "the launcher came back with a home under the entry's directory"

# A home that cannot be made ends the launcher at once, saying so, with the terminal given back.
tmx_run "clear; $as_user env QX_HOME= XDG_CONFIG_HOME=/nonexistent-qx-config $(printf '%q' "$prefix/bin/qxmenu"); \
echo \"[qxmenu ended: \$?]\""
tmx_wait_for "[qxmenu ended: 2]"
tmx_wait_for "qxmenu: cannot make the directory /nonexistent-qx-config/qxmenu/"
tmx_assert_sane

[[ ! -e "$home/QX3_TEMP.BAT" ]] || tmx_fail "QX3_TEMP.BAT is left behind"
[[ "$(ls -la "$prefix/bin")" == "$bin_before" ]] || tmx_fail "the bin directory changed: $(ls -la "$prefix/bin")"
[[ -z "$(ls -A "$TMX_DIR/cwd")" ]] || tmx_fail "files made in the current directory: $(ls -A "$TMX_DIR/cwd")"
echo "installed programs: ok"
