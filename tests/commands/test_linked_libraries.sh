#!/bin/bash
# Each program loads only the libraries its work needs, since every one of them costs memory at
# every start: libcurl and libxml2 only in planedt-sync (the sync), libical not in the launcher
# and its wrapper.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
command -v readelf >/dev/null 2>&1 || { echo "readelf (binutils) is not installed" >&2; exit 77; }

fail() { echo "FAIL: $*" >&2; exit 1; }

# PROGRAM|libraries it needs|libraries it must not need
cases=(
  "planedt-sync|libcurl libxml2|"
  "planedt||libcurl libxml2"
  "qxmenu||libcurl libxml2 libical"
  "qx||libcurl libxml2 libical"
)
for case in "${cases[@]}"; do
  IFS='|' read -r program needed unwanted <<<"$case"
  [[ -x "$BIN/$program" ]] || fail "$BIN/$program is not built"
  libraries="$(readelf -d "$BIN/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')"
  [[ -n "$libraries" ]] || fail "$program: readelf shows no NEEDED entry"
  for library in $needed; do
    grep -q "^$library\.so" <<<"$libraries" || fail "$program does not need $library: $libraries"
  done
  for library in $unwanted; do
    ! grep -q "^$library\.so" <<<"$libraries" || fail "$program needs $library: $libraries"
  done
done
echo "linked libraries: libcurl and libxml2 in planedt-sync alone"
