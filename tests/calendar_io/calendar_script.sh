# Sourced by the calendar scripts after `bin="$1"`: the fixed clock (`at`), a work directory
# $work removed at the end, Japan's time and a UTF-8 locale, and `fail` counting in $failures.
source "$(dirname "${BASH_SOURCE[0]}")/fixed_clock.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TZ=JST-9 LC_ALL=C.UTF-8
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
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
