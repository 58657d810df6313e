#!/bin/bash
# The launcher on a file system that is really full (a small tmpfs, mounted when the tests run as
# root): the schedule cannot be cached and an edit cannot be written, each is said, the files keep
# their bytes and no temporary file is left; once there is room the pending edit is written.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

if [[ "$(id -u)" != 0 ]]; then
  echo "skipped: mounting a small tmpfs needs root" >&2
  exit 77
fi
home="$TMX_DIR/full"
mkdir -p "$home"
if ! mount -t tmpfs -o size=128k,mode=0755 tmpfs "$home" 2>/dev/null; then
  echo "skipped: no tmpfs can be mounted here" >&2
  exit 77
fi
trap 'umount "$home" 2>/dev/null || umount -l "$home" 2>/dev/null || true; tmx_cleanup' EXIT

# The launcher keeps its files beside the path it was started by: a link to it on the tmpfs.
ln -s "$BIN/qxmenu" "$home/qxmenu"
config="$home/QX3_MENU.CFG"
# With no block left even the smallest file cannot be written.
printf '[Config]\r\nSaverTime=600\r\n[Program]\r\nTitle[0]=Editor\r\nProgram[0]=vi\r\n' >"$config"
printf 'sun,meeting\r\n' >"$home/QX3YOTEI.CFG"
cp "$config" "$TMX_DIR/config.before"
cp "$home/QX3YOTEI.CFG" "$TMX_DIR/schedule.before"
# Every block that is left goes to a filler file.
dd if=/dev/zero of="$home/filler" bs=1k 2>/dev/null || true
[[ "$(stat -f -c %a "$home")" == 0 ]] || tmx_fail "the tmpfs is not full"

expect_same() { cmp -s "$1" "$2" || tmx_fail "$3 changed on the full file system"; }

tmx_start_shell
tmx_run "clear; $(printf '%q' "$home/qxmenu"); echo \"[ended: \$?]\""
tmx_dismiss "予定を読み込めませんでした"
tmx_wait_for "1. Editor"
tmx_retitle " x" "1. Editor x"
sleep 3   # the delayed write comes two seconds after the last key, and fails
expect_same "$config" "$TMX_DIR/config.before" "QX3_MENU.CFG"
[[ ! -e "$home/QX3_MENU.TMP" && ! -e "$home/QX3YOTEI.NEW" ]] || tmx_fail "a temporary file was left behind"

# Room again: the next delayed write brings the file up to date.
rm "$home/filler"
tmx_keys Down
tmx_wait_file "$config" "Title[0]=Editor x" 5
tmx_keys q
tmx_wait_for "[ended: 1]"
tmx_assert_sane
expect_same "$home/QX3YOTEI.CFG" "$TMX_DIR/schedule.before" "QX3YOTEI.CFG"
grep -qF "SaverTime=600" "$config" || tmx_fail "the rest of the configuration was lost"
