#!/bin/bash
# cpack -G DEB from the build: a package that holds, under /usr, exactly the files cmake --install
# puts under a prefix, the programs stripped, and depends on the Debian package of every shared
# library the programs load.
set -euo pipefail
bin="$(cd "$1" && pwd)"
build="$(dirname "$bin")"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed (Debian dpkg-dev, cmake)" >&2; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The package and cpack's staging tree go to $work, so that runs beside this one do not meet.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack -G DEB"; exit 1; }
package="$(ls "$work/out"/qxmenu_*.deb)"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
diff -u <(cd "$work/prefix" && find . -type f | sed 's|^\./|/usr/|' | sort) \
  <(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { print substr($6, 2) }' | sort) ||
  fail "the package's files are not those of cmake --install"
dpkg-deb -x "$package" "$work/root"
grep -qx "ExecStart=/usr/bin/planedt --quiet --sync %I" "$work/root/usr/lib/systemd/user/planedt-sync@.service" ||
  fail "the package's sync unit does not run /usr/bin/planedt"
for program in qxmenu qx planedt planedt-sync; do
  readelf -S -W "$work/root/usr/bin/$program" | grep -qE '\.(symtab|debug_info)' && fail "$program is not stripped"
done

# The libraries the programs name themselves (NEEDED), found where the loader finds them.
depends="$(dpkg-deb -f "$package" Depends)"
depended="$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")"
for program in qxmenu qx planedt planedt-sync; do
  for needed in $(readelf -d "$bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    library="$(ldd "$bin/$program" | awk -v name="$needed" '$1 == name { print $3 }')"
    owner="$( (dpkg -S "$library" || dpkg -S "$(readlink -f "$library")") 2>/dev/null | head -1 | cut -d: -f1)"
    [[ -n "$owner" ]] || { fail "$needed of $program belongs to no Debian package"; continue; }
    grep -qxF "$owner" <<<"$depended" || fail "Depends lacks $owner, the package of $needed of $program: $depends"
  done
done
[[ "$failures" == 0 ]] || { echo "$failures failure(s)"; exit 1; }
echo "Debian package: ok ($(basename "$package"), Depends: $depends)"
