#!/bin/bash
# planedt --sync runs in planedt-sync beside planedt's own file: through a link from elsewhere
# too, with planedt's command line and messages as they stand; without a runnable planedt-sync
# there it says so in one line and ends with 1, the schedule untouched; planedt-sync --help says
# what it is.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/qx-handover.XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Port 1 of this machine refuses at once: a sync that got as far as the network fails there.
url="http://127.0.0.1:1/alice/calendar/"
mkdir "$work/full" "$work/alone" "$work/unrunnable" "$work/linked" "$work/home" "$work/cwd"
cp "$BIN/planedt" "$BIN/planedt-sync" "$work/full/"
cp "$BIN/planedt" "$work/alone/"
cp "$BIN/planedt" "$work/unrunnable/"
cp "$BIN/planedt-sync" "$work/unrunnable/"
chmod a-x "$work/unrunnable/planedt-sync"
ln -s "$work/full/planedt" "$work/linked/planedt"
printf '2099/01/05,dentist\r\n' >"$work/yotei.dat"
cp "$work/yotei.dat" "$work/before"

# run PROGRAM ARGS...: the exit status, with standard output and error in $work/out, err.
run() {
  local status=0
  (cd "$work/cwd" && env QX_HOME= XDG_CONFIG_HOME="$work/home" HOME="$work/home" "$@" \
    </dev/null >"$work/out" 2>"$work/err") || status=$?
  echo "$status"
}

# DIRECTORY|ARGUMENTS|STATUS|the whole of standard error (a pattern)
cases=(
  "alone|--sync $url $work/yotei.dat|1|planedt: cannot run $work/alone/planedt-sync: No such file or directory"
  "unrunnable|--sync $url $work/yotei.dat|1|planedt: cannot run $work/unrunnable/planedt-sync: Permission denied"
  "full|--sync $url $work/yotei.dat|1|planedt: sync failed: the server cannot be reached .*; $work/yotei.dat was not changed"
  "linked|--sync $url $work/yotei.dat|1|planedt: sync failed: the server cannot be reached .*; $work/yotei.dat was not changed"
  "linked|--sync $url|1|planedt: sync failed: the server cannot be reached .*; $work/linked/yotei.dat was not changed"
  "full|--sync $url a b|2|planedt: --sync takes URL and one SCHEDULE at most"
  "full|--agenda 1 --sync $url|2|planedt: give one of --sync, --export-ics, --import-ics and --agenda"
)
for case in "${cases[@]}"; do
  IFS='|' read -r dir arguments expected wanted <<<"$case"
  read -ra words <<<"$arguments"
  what="$dir/planedt $arguments"
  status="$(run "$work/$dir/planedt" "${words[@]}")"
  [[ "$status" == "$expected" ]] || fail "$what: exit status $status, expected $expected; stderr: $(cat "$work/err")"
  [[ ! -s "$work/out" ]] || fail "$what wrote to standard output: $(cat "$work/out")"
  head -n 1 "$work/err" | grep -qxE "$wanted" || fail "$what: $(cat "$work/err")"
  if [[ "$expected" == 1 ]]; then
    [[ "$(wc -l <"$work/err")" == 1 ]] || fail "$what: more than one line: $(cat "$work/err")"
  fi
  cmp -s "$work/yotei.dat" "$work/before" || fail "$what changed the schedule"
done
[[ ! -e "$work/yotei.dav" && -z "$(ls -A "$work/cwd")" ]] || fail "files made: $(ls -A "$work" "$work/cwd")"

# planedt-sync reads planedt's command line: the same version and errors.
for arguments in --version --no-such-option "--sync"; do
  planedt_status="$(run "$work/full/planedt" $arguments)"
  planedt_said="$(cat "$work/out" "$work/err")"
  sync_status="$(run "$work/full/planedt-sync" $arguments)"
  [[ "$sync_status" == "$planedt_status" && "$(cat "$work/out" "$work/err")" == "$planedt_said" ]] ||
    fail "planedt-sync $arguments: $sync_status, $(cat "$work/out" "$work/err"); planedt: $planedt_status, $planedt_said"
done
status="$(run "$work/full/planedt-sync" --agenda 1 "$work/yotei.dat")"
[[ "$status" == 2 ]] && grep -q -- "--sync URL" "$work/err" || fail "planedt-sync without --sync: $status, $(cat "$work/err")"
# Its --help is its own, not the editor's.
"$work/full/planedt-sync" --help >"$work/out"
grep -q "^Usage: planedt-sync --sync URL" "$work/out" && ! grep -q "^Usage: planedt " "$work/out" ||
  fail "planedt-sync --help: $(head -2 "$work/out")"
echo "planedt --sync handed over to planedt-sync: ok"
