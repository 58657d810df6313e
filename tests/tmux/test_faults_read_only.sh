#!/bin/bash
# The launcher and the editor run by an ordinary user (nobody, when the tests run as root, for
# whom permission bits would not count) on a read-only home, a read-only configuration file, a
# schedule path that is a directory, a read-only schedule directory and a read-only schedule file:
# nothing changes, the launch is refused, and each program says what it could not do; the schedule
# cache of a read-only home is kept in the user's runtime or temporary directory.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

as_user=""
if [[ "$(id -u)" == 0 ]]; then
  command -v setpriv >/dev/null 2>&1 || { echo "skipped as root: setpriv is not installed" >&2; exit 77; }
  as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"
fi
chmod 0755 "$TMX_DIR"

tmx_home qxmenu planedt
config="$home/QX3_MENU.CFG"
printf '[Config]\r\nSaverTime=600\r\n[Program]\r\nTitle[0]=Editor\r\nProgram[0]=vi\r\n' >"$config"
{
  for day in sun mon tue wed thu fri sat; do printf '%s,every day\r\n' "$day"; done
  printf '%s,dated today\r\n' "$(date +%Y/%m/%d)"
} >"$home/QX3YOTEI.CFG"
# Settled: a schedule changed in the last two seconds gets no stamp.
touch -d '-1 hour' "$home/QX3YOTEI.CFG"
cp "$config" "$TMX_DIR/config.before"

run_as_user() { tmx_run "clear; $as_user $1; echo \"[ended: \$?]\""; }
expect_same() { cmp -s "$1" "$2" || tmx_fail "$3 changed"; }
launcher="$(printf '%q' "$home/qxmenu")"

tmx_start_shell

# A read-only home: the schedule cache and its stamp kept in the user's runtime directory, so the
# panel and the coming schedule show; no launch batch, no configuration write.
chmod 0555 "$home"
runtime="$TMX_DIR/runtime"
mkdir -m 0700 "$runtime"
[[ -n "$as_user" ]] && chown nobody "$runtime"
home_folder="$(stat -c '%d-%i' "$home")"
run_as_user "env XDG_RUNTIME_DIR=$runtime $launcher"
tmx_wait_for "1. Editor"
tmx_wait_for "every day"
tmx_screen | grep -qF "予定を読み込めませんでした" && tmx_fail "the schedule was reported unread"
[[ -s "$runtime/qxmenu/$home_folder/QX3YOTEI.TMP" ]] || tmx_fail "no cache in the runtime directory"
[[ -s "$runtime/qxmenu/$home_folder/QX3YOTEI.STP" ]] || tmx_fail "no stamp beside the cache"
tmx_expect "the runtime folder's mode" 700 "$(stat -c %a "$runtime/qxmenu/$home_folder")"
tmx_keys o
tmx_wait_for "今後の予定"
tmx_wait_for "dated today"
tmx_keys Space
tmx_wait_gone "今後の予定"
tmx_keys Enter
tmx_wait_for "バッチファイルが作成できません"
tmx_keys Space
tmx_wait_gone "バッチファイルが作成できません"
tmx_retitle " x" "1. Editor x"
sleep 3
tmx_keys q
tmx_wait_for "設定ファイルに書き込めませんでした"
tmx_keys Space
tmx_wait_for "[ended: 1]"
tmx_assert_sane
expect_same "$config" "$TMX_DIR/config.before" "QX3_MENU.CFG in the read-only home"
[[ ! -e "$runtime/qxmenu/$home_folder/QX3YOTEI.TMP" ]] || tmx_fail "the cache was left at the end"

# Without a runtime directory, a private one in TMPDIR; with neither, the message names the home,
# once, and the panel stays empty as without a cache.
temporary="$TMX_DIR/temporary"
mkdir -m 0777 "$temporary"
run_as_user "env TMPDIR=$temporary $launcher"
tmx_wait_for "every day"
[[ -s "$temporary/qxmenu-$($as_user id -u)/$home_folder/QX3YOTEI.TMP" ]] || tmx_fail "no cache in TMPDIR"
tmx_keys q
tmx_wait_for "[ended: 1]"
# The private directory made above goes first: an ordinary user may not take it out of a
# directory made read-only.
rm -rf "$temporary/qxmenu-$($as_user id -u)"
chmod 0555 "$temporary"
run_as_user "env TMPDIR=$temporary XDG_RUNTIME_DIR= $launcher"
tmx_wait_for "予定のキャッシュを置けません: $home"
tmx_keys Space
tmx_wait_for "1. Editor"
tmx_screen | grep -qF "every day" && tmx_fail "a cache came from somewhere"
tmx_keys o
sleep 0.5
tmx_screen | grep -qF "今後の予定" && tmx_fail "the coming schedule opened without a cache"
tmx_keys q
tmx_wait_for "[ended: 1]"
tmx_screen | grep -qF "予定を読み込めませんでした" && tmx_fail "the schedule was said to be unreadable"
tmx_assert_sane
chmod 0777 "$temporary"

# A writable home with a read-only configuration file: the file is not replaced behind its back.
chmod 0777 "$home"
chmod 0444 "$config"
run_as_user "$launcher"
tmx_wait_for "1. Editor"
tmx_retitle " x" "1. Editor x"
tmx_keys q
tmx_wait_for "設定ファイルに書き込めませんでした"
tmx_keys Space
tmx_wait_for "[ended: 1]"
expect_same "$config" "$TMX_DIR/config.before" "the read-only QX3_MENU.CFG"
tmx_expect "the configuration's mode" 444 "$(stat -c %a "$config")"
[[ ! -e "$home/QX3_MENU.TMP" ]] || tmx_fail "QX3_MENU.TMP was left behind"

# A schedule path that is a directory: the launcher says the schedule is not shown, at the start
# and again after f·1, whose editor ends at once with a word on the terminal.
rm "$home/QX3YOTEI.CFG"
mkdir "$home/QX3YOTEI.CFG"
chmod 0644 "$config"
run_as_user "$launcher"
tmx_wait_for "予定を読み込めませんでした"
tmx_keys Space
tmx_wait_for "F･1 予定編集"
tmx_keys F1
tmx_wait_for "予定を読み込めませんでした"
tmx_keys Space
tmx_wait_for "Quix MENU"
tmx_keys q
tmx_wait_for "[ended: 1]"
tmx_assert_sane
run_as_user "$(printf '%q' "$home/planedt") $(printf '%q' "$home/QX3YOTEI.CFG")"
tmx_wait_for "[ended: 1]"
tmx_wait_for "planedt: cannot "
tmx_assert_sane

# Runs the editor on the schedule and has each command refused with the word on line 25.
refuse_each_command() {
  run_as_user "$(printf '%q' "$home/planedt") $(printf '%q' "$schedule_dir/yotei.dat")"
  tmx_wait_for "3 個の予定があります。"
  local command
  for command in "$@"; do
    tmx_keys "$command"
    tmx_wait_for "RET:"
    tmx_keys Enter
    tmx_wait_for "ファイルに書き込めませんでした。"
    tmx_keys Space
    tmx_wait_for "a.追加"
  done
  tmx_keys Escape
  tmx_wait_for "[ended: 0]"
  tmx_assert_sane
  expect_same "$schedule_dir/yotei.dat" "$TMX_DIR/schedule.before" "the schedule file"
  ! compgen -G "$schedule_dir/yotei.tmp*" >/dev/null || tmx_fail "a temporary file was left behind"
}

# The editor on a schedule in a read-only directory: copy, delete, sort and the move of old
# entries are each refused.
schedule_dir="$TMX_DIR/schedules"
mkdir "$schedule_dir"
printf 'sun,meeting\r\nmon,gym\r\n1996/01/01,past\r\n' >"$schedule_dir/yotei.dat"
cp "$schedule_dir/yotei.dat" "$TMX_DIR/schedule.before"
chmod 0555 "$schedule_dir"
refuse_each_command c d s o

# A read-only schedule file in a writable directory: it is not replaced behind its back.
chmod 0777 "$schedule_dir"
chmod 0444 "$schedule_dir/yotei.dat"
refuse_each_command c d s o
tmx_expect "the schedule file's mode" 444 "$(stat -c %a "$schedule_dir/yotei.dat")"
