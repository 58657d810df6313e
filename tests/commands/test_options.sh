#!/bin/bash
# The three programs without a terminal: --help and --version answer on standard output with
# exit 0, an unknown option or a missing value is an error on standard error with exit 2, and
# none of them makes a file, in a portable copy or in an installed one.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/qx-options.XXXXXX")"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

portable="$work/portable"
installed="$work/installed/bin"
mkdir -p "$portable" "$installed" "$work/cwd" "$work/config"
cp "$BIN/qxmenu" "$BIN/planedt" "$BIN/qx" "$portable/"
cp "$BIN/qxmenu" "$BIN/planedt" "$BIN/qx" "$installed/"
chmod 0555 "$installed"
# Root may write anywhere; for it, "installed" is the home set by QX_HOME, another path the
# programs must not make.
home_env=(XDG_CONFIG_HOME="$work/config" QX_HOME=)
installed_home="$work/config/qxmenu/"
if [[ "$(id -u)" == 0 ]]; then
  home_env=(XDG_CONFIG_HOME="$work/config" QX_HOME="$work/config/qxmenu")
fi

snapshot() { (cd "$work" && find . -printf '%p %s %m\n' | sort); }
before="$(snapshot)"

# run DIR PROGRAM ARGS...: the exit status, with standard output and error in $work/out, err.
run() {
  local dir="$1" program="$2"
  shift 2
  local status=0
  local environment=(XDG_CONFIG_HOME="$work/config" QX_HOME=)
  [[ "$dir" == "$portable" ]] || environment=("${home_env[@]}")
  (cd "$work/cwd" && env "${environment[@]}" "$dir/$program" "$@" </dev/null >"$work/out" 2>"$work/err") || status=$?
  echo "$status"
}

expect_status() {
  local what="$1" expected="$2" actual="$3"
  [[ "$actual" == "$expected" ]] || fail "$what: exit status $actual, expected $expected; stderr: $(cat "$work/err")"
}

for dir in "$portable" "$installed"; do
  for program in qxmenu planedt qx; do
    what="$dir/$program"

    expect_status "$what --help" 0 "$(run "$dir" "$program" --help)"
    grep -q "^Usage: $program " "$work/out" || fail "$what --help shows no usage"
    [[ ! -s "$work/err" ]] || fail "$what --help wrote to standard error"
    if [[ "$dir" == "$portable" ]]; then
      grep -qxF "The launcher's home: $portable/" "$work/out" || fail "$what --help does not name the portable home"
      grep -qF "(beside the programs: a portable copy)" "$work/out" || fail "$what --help: not as a portable copy"
    else
      grep -qxF "The launcher's home: $installed_home" "$work/out" || fail "$what --help does not name the home $installed_home"
    fi
    grep -q "^Keys: " "$work/out" || fail "$what --help shows no keys"
    grep -qF "manual page: man $program" "$work/out" || fail "$what --help does not name its manual page"
    long_line="$(awk 'length($0) > 79' "$work/out" | grep -vF "$work" || true)"
    [[ -z "$long_line" ]] || fail "$what --help has a line wider than 79 columns: $long_line"

    expect_status "$what --version" 0 "$(run "$dir" "$program" --version)"
    grep -qxE "$program [0-9]+\.[0-9]+\.[0-9]+" "$work/out" || fail "$what --version: $(cat "$work/out")"

    for wrong in --no-such-option -x --version=2; do
      expect_status "$what $wrong" 2 "$(run "$dir" "$program" "$wrong")"
      [[ ! -s "$work/out" ]] || fail "$what $wrong wrote to standard output"
      grep -q "^$program: .*'${wrong%%=*}'" "$work/err" || fail "$what $wrong: $(cat "$work/err")"
      grep -qF "Try '$program --help'" "$work/err" || fail "$what $wrong gives no hint"
    done
  done
done

# planedt names the schedule it edits without an argument.
run "$portable" planedt --help >/dev/null
grep -qF "Without FILE: $portable/yotei.dat" "$work/out" || fail "portable planedt: $(cat "$work/out")"
run "$installed" planedt --help >/dev/null
grep -qF "Without FILE: ${installed_home}QX3YOTEI.CFG" "$work/out" || fail "installed planedt: $(cat "$work/out")"

# Without a terminal the programs refuse to start, still without making a file.
for program in qxmenu planedt; do
  expect_status "$program without a terminal" 2 "$(run "$installed" "$program")"
  grep -q "must be a terminal" "$work/err" || fail "$program without a terminal: $(cat "$work/err")"
done

rm -f "$work/out" "$work/err"
after="$(snapshot)"
[[ "$before" == "$after" ]] || fail "files changed: $(diff <(echo "$before") <(echo "$after"))"
echo "options of qxmenu, planedt and qx: ok"
