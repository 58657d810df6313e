#!/bin/bash
# The layer map holds: every folder's library sees, through its include root in the build, its
# own headers and those of the folders below it, and an include of any folder above or beside it
# fails to compile. Every header compiles alone under its own folder's root, so that one only
# higher folders include cannot lean on their roots. No source reaches around the map with a
# relative "../" include.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
LAYERS="$BIN/../layers"
SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
source "$(dirname "$0")/headers_alone.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -d "$LAYERS/system" ]] || fail "no include roots in $LAYERS"

folders=()
for root in "$LAYERS"/*/; do folders+=("$(basename "$root")"); done

# compiles LAYER HEADER: whether a file of LAYER that includes HEADER gets through the preprocessor.
compiles() {
  echo "#include \"$2\"" | (cd / && c++ -std=c++20 -E -x c++ -I "$LAYERS/$1" $(pkg-config --cflags libical) - >/dev/null 2>&1)
}

checked=0
for layer in "${folders[@]}"; do
  for folder in "${folders[@]}"; do
    header="$(cd "$SOURCE" && ls "$folder"/*.h | head -1)"
    if [[ -e "$LAYERS/$layer/$folder" ]]; then
      compiles "$layer" "$header" || fail "$layer cannot include $header, which its layer may use"
    else
      ! compiles "$layer" "$header" || fail "$layer includes $header, which is above or beside it"
    fi
    checked=$((checked + 1))
  done
done

# The example of the map's reason: the schedule's rules know nothing of the launcher.
! compiles schedule launcher/menu_config.h || fail "schedule/ may include launcher/menu_config.h"

not_alone="$(headers_failing_alone "$LAYERS" "$SOURCE")"
[[ -z "$not_alone" ]] || fail "headers that do not compile alone under their own folder's root:
$not_alone"
headers="$(cd "$SOURCE" && for folder in "${folders[@]}"; do ls "$folder"/*.h; done | wc -l)"

around="$(cd "$SOURCE" && grep -rn --include='*.cc' --include='*.h' '#include "\.\./' "${folders[@]}" || true)"
[[ -z "$around" ]] || fail "relative includes around the layer map: $around"
echo "layers: $checked pairs of folders and $headers headers alone checked"
