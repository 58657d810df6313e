#!/bin/bash
# Every Japanese text that the launcher's and the editor's screens show (their string literals
# with other than ASCII in them) has its English in the README's table of the screens: the test
# fails on a label added without it. Blanks, which the screens use to space out labels, the
# frames' lines and numbers (the table's examples, the literals' printf fields) do not count.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$source_dir"
export LC_ALL=C.UTF-8
table="$(sed -n '/^## The screens in English/,/^## /p' README.md | perl -CSD -pe 's/[ \x{3000}0-9]//g')"
[[ -n "$table" ]] || { echo "FAIL: the README has no section \"The screens in English\""; exit 1; }
missing=0
while IFS= read -r text; do
  bare="$(perl -CSD -pe 's/[ \x{3000}0-9]|%[0-9]*d//g; s/[\x{2500}-\x{257F}]//g' <<<"$text")"
  [[ -n "$bare" ]] || continue
  if ! grep -qF -- "$bare" <<<"$table"; then
    echo "FAIL: \"$text\" is not in the README's table of the screens"
    missing=$((missing + 1))
  fi
done < <(grep -rhoP '"[^"\n]*[^\x00-\x7F][^"\n]*"' launcher planedt screen --include=*.cc --include=*.h |
  sed 's/^"//; s/"$//' | sort -u)
[[ "$missing" == 0 ]] || exit 1
echo "screen words: all in the README's table"
