# Sourced by the calendar scripts after `bin="$1"`: the fixed clock (`at`), a work directory
# $work removed at the end, Japan's time and a UTF-8 locale, `fail` counting in $failures, `sjis`
# for a schedule's text and `expect_out` for what a run (of each script's own `run`) printed.
source "$(dirname "${BASH_SOURCE[0]}")/fixed_clock.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TZ=JST-9 LC_ALL=C.UTF-8
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
sjis() { iconv -f UTF-8 -t CP932 | sed 's/$/\r/'; }
expect_out() {   # expect_out STATUS WHAT < expected stdout, after a run that set $status and $work/out
  local wanted="$1" what="$2"
  if [[ "$status" != "$wanted" ]]; then fail "$what: exit status $status, wanted $wanted"; cat "$work/err"; fi
  if ! diff -u - "$work/out"; then fail "$what: standard output differs"; fi
}
# law_holidays FIRST LAST: planedt --holidays for each year, with no list in the home, into
# $work/ours.
law_holidays() {
  export QX_HOME="$work/home"
  mkdir -p "$QX_HOME"
  local year
  for year in $(seq "$1" "$2"); do
    at 2026-12-31 08:00:00 "$bin/planedt" --holidays "$year" >>"$work/ours" || fail "planedt --holidays $year failed"
  done
}
# python_with CHECK PACKAGE: $python set to a python3 for which CHECK runs, else the script skipped.
python_with() {
  local candidate
  for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c "$1" >/dev/null 2>&1; then
      python="$candidate"
      return
    fi
  done
  echo "SKIP: python3 with what $2 brings is not installed"
  exit 77
}
