# Sourced by the layer tests: `headers_failing_alone LAYERS SOURCE` compiles every header of every
# folder that has an include root in LAYERS, each alone and under its own folder's root, and
# prints "FOLDER/NAME.h: first error" for each one that does not compile. A header that only
# higher folders include is otherwise only ever compiled under their roots, where an include of
# a folder above its own, or a standard header it forgot, goes unseen.

# The outside libraries whose headers a folder's headers may include (its own and those of the
# folders it uses), as pkg-config names; the LIBS of its qx_layer() line in CMakeLists.txt.
layer_packages() {
  case "$1" in
    calendar_io) echo libical libxxhash ;;
    caldav) echo libical libxxhash libcurl libxml-2.0 ;;
  esac
}

headers_failing_alone() {
  local layers="$1" source="$2" root folder header packages flags
  for root in "$layers"/*/; do
    folder="$(basename "$root")"
    packages="$(layer_packages "$folder")"
    flags="$( [[ -z "$packages" ]] || pkg-config --cflags $packages)"
    for header in "$source/$folder"/*.h; do
      [[ -e "$header" ]] || continue
      # One line of arguments for xargs: the root, the header as included, the libraries' flags.
      echo "$root $folder/$(basename "$header") $flags"
    done
  done | xargs -P 4 -d '\n' -n 1 sh -c '
    set -- $1
    root="$1" header="$2"
    shift 2
    # From / and through standard input, so that nothing but the root can answer an include.
    errors="$(echo "#include \"$header\"" |
      (cd / && c++ -std=c++20 -fsyntax-only -x c++ -I "$root" "$@" - 2>&1))" ||
      echo "$header: $(echo "$errors" | grep -m 1 "error" || echo "$errors" | head -1)"
  ' check
}
