#!/bin/bash
# The names of the tests are the same at every run of a test program (no bytes of objects, no
# addresses in them), so that ctest -R and --rerun-failed can use them, and none is longer than
# 160 characters.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
build="$(dirname "$BIN")"
fail() { echo "FAIL: $*" >&2; exit 1; }

programs=("$BIN"/*_tests)
[[ -x "${programs[0]}" ]] || fail "no test programs in $BIN"
for program in "${programs[@]}"; do
  first="$("$program" --gtest_list_tests)"
  second="$("$program" --gtest_list_tests)"
  [[ "$first" == "$second" ]] ||
    fail "$(basename "$program") lists other names at another run: $(diff <(echo "$first") <(echo "$second") | head -5)"
  # A parameterised case named by its index prints its value beside the name; ours have names.
  unnamed="$(grep -E '^  [^ ]+/[0-9]+( |$)' <<<"$first" || true)"
  [[ -z "$unnamed" ]] || fail "$(basename "$program"): cases named by number: $(head -3 <<<"$unnamed")"
done

names="$(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p')"
[[ -n "$names" ]] || fail "ctest -N lists no tests in $build"
long="$(awk 'length($0) > 160' <<<"$names")"
[[ -z "$long" ]] || fail "test names longer than 160 characters: $(head -3 <<<"$long")"
odd="$(grep -E 'byte object|GetParam| #' <<<"$names" || true)"
[[ -z "$odd" ]] || fail "test names with printed values: $(head -3 <<<"$odd")"
echo "test names: $(wc -l <<<"$names") stable and short"
