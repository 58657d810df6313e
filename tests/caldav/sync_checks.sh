# Sourced by the sync's scripts: failures counted by `fail`, the outcome of a sync checked, and
# the script's end. A script sets `work` (its temporary directory) and runs its syncs with
# standard error in $work/err and the exit status in $status.
export TZ=JST-9 LC_ALL=C.UTF-8
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_summary() {   # expect_summary "up N, down N, deleted N, conflicts N" WHAT
  if [[ "$status" != 0 ]]; then fail "$2: exit status $status"; cat "$work/err"; return; fi
  grep -q "^planedt: synced .*: $1\$" "$work/err" || { fail "$2: not \"$1\""; cat "$work/err"; }
}
expect_failure() {   # expect_failure PATTERN WHAT: exit 1, one line that says which
  [[ "$status" == 1 ]] || fail "$2: exit status $status, wanted 1"
  [[ "$(wc -l <"$work/err")" == 1 ]] || fail "$2: not one line of message"
  grep -q "$1" "$work/err" || { fail "$2: message not about $1"; cat "$work/err"; }
}
end_checks() {   # end_checks WHAT: the script's exit, 1 after any failure
  if [[ "$failures" != 0 ]]; then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "$1: all passed"
  exit 0
}
