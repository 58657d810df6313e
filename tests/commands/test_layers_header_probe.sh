#!/bin/bash
# The check of headers alone catches what the build alone would not: in a copy of one folder,
# under a copy of its include root, a header given an include of a folder beside or above its
# own, or a new header that uses a standard one it does not include, fails the check, and the
# same copy unchanged passes it.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
LAYERS="$BIN/../layers"
SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
source "$(dirname "$0")/headers_alone.sh"
work="$(mktemp -d "${TMPDIR:-/tmp}/qx-layers.XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -d "$LAYERS/system" ]] || fail "no include roots in $LAYERS"

# copy FOLDER: $work/FOLDER/source holds a copy of FOLDER's headers and $work/FOLDER/layers a copy
# of its include root, whose link to FOLDER leads to that copy and whose other links are the
# build's own.
copy() {
  local folder="$1" link
  rm -rf "$work/$folder"
  mkdir -p "$work/$folder/source/$folder" "$work/$folder/layers/$folder"
  cp "$SOURCE/$folder"/*.h "$work/$folder/source/$folder/"
  for link in "$LAYERS/$folder"/*; do
    if [[ "$(basename "$link")" == "$folder" ]]; then
      ln -s "$work/$folder/source/$folder" "$work/$folder/layers/$folder/$folder"
    else
      cp -P "$link" "$work/$folder/layers/$folder/"
    fi
  done
}

# The cases: the folder, its header (planted into, or new), and the lines planted after the
# header's `#pragma once`, which must make it fail.
cases=(
  "screen|cell_target.h|#include \"schedule/date_spec.h\""
  "schedule|starts_soon.h|#include \"screen/rect.h\""
  "planedt|find_prompt.h|#include \"launcher/menu_config.h\""
  "schedule|probe_forgot.h|inline std::string Forgotten() { return {}; }"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r folder header planted <<<"$entry"
  copy "$folder"
  found="$(headers_failing_alone "$work/$folder/layers" "$work/$folder/source")"
  [[ -z "$found" ]] || fail "the unchanged copy of $folder/ does not pass: $found"

  target="$work/$folder/source/$folder/$header"
  [[ -e "$target" ]] || printf '// A header planted by the probe.\n#pragma once\n' >"$target"
  grep -qx '#pragma once' "$target" || fail "$folder/$header has no #pragma once to plant after"
  sed -i "/^#pragma once\$/a $planted" "$target"
  found="$(headers_failing_alone "$work/$folder/layers" "$work/$folder/source")"
  grep -q "^$folder/$header: .*error" <<<"$found" ||
    fail "$folder/$header with '$planted' passed the check: '$found'"
done
echo "layers: ${#cases[@]} planted headers caught"
