#!/bin/bash
# The manual pages render without a single groff warning as man renders them in a UTF-8 locale
# (the utf8 device) and in the C locale of a machine without LANG (the ascii device), no line
# of them (an example's neither) wider than the 80 columns of a terminal, and each has the
# sections a user looks for.
set -euo pipefail
man_dir="$(cd "$(dirname "$0")/../../man" && pwd)"
if ! command -v groff >/dev/null 2>&1; then
  echo "groff is not installed: the manual pages are not checked" >&2
  exit 77
fi
status=0
for page in qxmenu qx planedt; do
  file="$man_dir/$page.1"
  for setting in "C.UTF-8 utf8" "C ascii"; do
    read -r locale device <<<"$setting"
    warnings="$(LANG="$locale" LC_ALL="$locale" groff -ww -z -man -k -T "$device" "$file" 2>&1 >/dev/null)"
    if [[ -n "$warnings" ]]; then
      echo "FAIL: $page.1 has warnings in the locale $locale (-T $device):" >&2
      echo "$warnings" >&2
      status=1
    fi
  done
  wide="$(LANG=C.UTF-8 LC_ALL=C.UTF-8 groff -man -k -T utf8 -P -cbou "$file" 2>/dev/null |
    perl -CSD -ne 'chomp; print "  $_\n" if length($_) > 80')"
  if [[ -n "$wide" ]]; then
    echo "FAIL: $page.1 has lines wider than 80 columns:" >&2
    echo "$wide" >&2
    status=1
  fi
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS" EXAMPLES; do
    grep -qx "\.SH \"\?$section\"\?" "$file" || { echo "FAIL: $page.1 has no $section section" >&2; status=1; }
  done
  grep -qE "^\.TH $(tr a-z A-Z <<<"$page") 1 " "$file" || { echo "FAIL: $page.1 has no .TH line for $page(1)" >&2; status=1; }
done
[[ "$status" == 0 ]] && echo "manual pages: ok"
exit "$status"
