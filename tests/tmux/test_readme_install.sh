#!/bin/bash
# The README's install as an ordinary user: `cmake --install build --prefix ~/.local` puts the
# programs into ~/.local/bin, the user's own and so writable; still the launcher keeps its files
# in ~/.config/qxmenu/ and leaves the bin directory alone, planedt without a file edits the
# schedule there, and the README's `planedt --agenda && echo ...` reads it. A copy of the
# installed programs made by hand is a portable copy again.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

for tool in cmake faketime; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed" >&2; exit 77; }
done
user_home="$TMX_DIR/user"
mkdir -p "$user_home"
as_user=""
if [[ "$(id -u)" == 0 ]]; then
  command -v setpriv >/dev/null 2>&1 || { echo "skipped as root: setpriv is not installed" >&2; exit 77; }
  id nobody >/dev/null 2>&1 || { echo "skipped as root: there is no user nobody" >&2; exit 77; }
  as_user="setpriv --reuid=nobody --regid=$(id -gn nobody) --clear-groups"
  chmod 0755 "$TMX_DIR"
fi
# Everything as the user would have it after logging in: HOME, no XDG_CONFIG_HOME, no QX_HOME,
# ~/.local/bin on PATH.
user_env="env -u XDG_CONFIG_HOME -u QX_HOME HOME=$(printf '%q' "$user_home") PATH=$(printf '%q' "$user_home/.local/bin:$PATH")"

# The install writes its manifest into the build tree, which only its owner may write: root
# installs into the user's home as the user's own command would, then hands the files over.
(cd "$TMX_DIR" && env HOME="$user_home" bash -c 'cmake --install "$1" --prefix ~/.local' install "$(dirname "$BIN")") \
  >"$TMX_DIR/install.log" 2>&1 || tmx_fail "cmake --install failed: $(cat "$TMX_DIR/install.log")"
[[ -z "$as_user" ]] || chown -R nobody "$user_home"
local_bin="$user_home/.local/bin"
config="$user_home/.config/qxmenu"
for name in qxmenu qx planedt planedt-sync; do [[ -x "$local_bin/$name" ]] || tmx_fail "$name is not in ~/.local/bin"; done
$as_user test -w "$local_bin" || tmx_fail "~/.local/bin is not the user's to write"
bin_before="$(ls -la "$local_bin")"

tmx_start_shell
tmx_run "cd $(printf '%q' "$user_home")"

# The first start makes ~/.config/qxmenu and the configuration there.
tmx_run "clear; $as_user $user_env qx; echo \"[qx ended: \$?]\""
tmx_wait_for "Quix MENU"
tmx_wait_file "$config/QX3_MENU.CFG" "[Config]"
tmx_keys q
tmx_wait_for "[qx ended: 0]"
tmx_assert_sane

# The schedule in that home is the one planedt edits without a file and the agenda reads.
printf 'mon,Team meeting\r\n' >"$config/QX3YOTEI.CFG"
[[ -z "$as_user" ]] || chown nobody "$config/QX3YOTEI.CFG"
tmx_run "clear; $as_user $user_env planedt; echo \"[planedt ended: \$?]\""
tmx_wait_for "1 個の予定があります。"
tmx_wait_for "Team meeting"
tmx_keys Escape
tmx_wait_for "[planedt ended: 0]"
tmx_assert_sane

# 2026-12-21 is a Monday, the 22nd a Tuesday.
# The echo's words apart, so that the line as typed is never taken for what it prints.
tmx_run "clear; $as_user $user_env faketime '2026-12-21 10:00:00' planedt --agenda && echo \"appointments\" \"today\""
tmx_wait_for "appointments today"
tmx_wait_for "Team meeting"
tmx_run "clear; $as_user $user_env faketime '2026-12-22 10:00:00' planedt --agenda || echo \"[nothing: \$?]\""
tmx_wait_for "[nothing: 1]"
tmx_run "clear; $as_user $user_env planedt --help | grep -e '^Without' -e 'home:' -e '^  ('"
tmx_wait_for "Without FILE: $config/QX3YOTEI.CFG"
tmx_wait_for "(per user: an installed copy)"

# The programs copied by hand elsewhere: a portable copy, whose files are beside it.
tmx_run "clear; $as_user $user_env bash -c 'mkdir portable && cp .local/bin/planedt portable/ && portable/planedt --help' | grep -e '^Without' -e '^  ('"
tmx_wait_for "Without FILE: $user_home/portable/yotei.dat"
tmx_wait_for "(beside the programs: a portable copy)"

[[ "$(ls -la "$local_bin")" == "$bin_before" ]] || tmx_fail "files made in ~/.local/bin: $(ls -la "$local_bin")"
[[ ! -e "$config/QX3_TEMP.BAT" ]] || tmx_fail "QX3_TEMP.BAT is left behind"
echo "the README's install: ok"
