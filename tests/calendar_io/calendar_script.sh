# Sourced by the calendar scripts after `bin="$1"`: the fixed clock (`at`), a work directory
# $work removed at the end, Japan's time and a UTF-8 locale, and `fail` counting in $failures.
source "$(dirname "${BASH_SOURCE[0]}")/fixed_clock.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TZ=JST-9 LC_ALL=C.UTF-8
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
