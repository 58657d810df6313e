#!/bin/bash
# setup.sh against a stubbed package system: with every package there it installs nothing; with
# some missing (of its list or named as arguments) it installs exactly those, as root directly,
# else through sudo, and without sudo it names them and fails.
set -euo pipefail
setup="$(cd "$(dirname "$0")/../.." && pwd)/setup.sh"
work="$(mktemp -d "${TMPDIR:-/tmp}/qx-setup.XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The stubs: dpkg-query knows the packages listed in $work/installed, apt-get and sudo write
# what they were asked to do to $work/log, id answers the uid in $work/uid. Only builtins, so
# that PATH can hold nothing else.
stubs="$work/stubs"
mkdir -p "$stubs"
cat >"$stubs/dpkg-query" <<STUB
#!/bin/bash
package="\${!#}"
while read -r line; do
  if [[ "\$line" == "\$package" ]]; then printf 'install ok installed'; exit 0; fi
done <"$work/installed"
echo "dpkg-query: no packages found matching \$package" >&2
exit 1
STUB
cat >"$stubs/apt-get" <<STUB
#!/bin/bash
echo "apt-get [\${DEBIAN_FRONTEND:-}] \$*" >>"$work/log"
STUB
cat >"$stubs/sudo" <<STUB
#!/bin/bash
echo "sudo" >>"$work/log"
"\$@"
STUB
cat >"$stubs/id" <<STUB
#!/bin/bash
read -r uid <"$work/uid"
echo "\$uid"
STUB
cat >"$stubs/env" <<STUB
#!/bin/bash
while [[ "\$1" == *=* ]]; do export "\$1"; shift; done
"\$@"
STUB
chmod +x "$stubs"/*

# The packages the script asks for, one a line, from its own list.
all_packages="$(sed -n '/^packages=(/,/^)/p' "$setup" | sed '1d;$d;s/#.*//;/"\$@"/d' | tr -s ' ' '\n' | sed '/^$/d')"
[[ "$(wc -l <<<"$all_packages")" -ge 5 ]] || fail "the package list was not found in setup.sh"

# run UID [no-sudo] [PACKAGE...]: setup.sh's exit status; its output in $work/out, the stubs' log
# in $work/log.
run() {
  echo "$1" >"$work/uid"
  shift
  : >"$work/log"
  local path="$stubs" status=0
  if [[ "${1:-}" == no-sudo ]]; then
    shift
    path="$work/nosudo"
    rm -rf "$path" && mkdir "$path"
    for tool in dpkg-query apt-get id env; do ln -s "$stubs/$tool" "$path/$tool"; done
  fi
  PATH="$path" /bin/bash "$setup" "$@" >"$work/out" 2>&1 || status=$?
  echo "$status"
}

# Everything there: nothing is installed, not even apt-get update runs.
echo "$all_packages" >"$work/installed"
[[ "$(run 1000)" == 0 ]] || fail "all there: $(cat "$work/out")"
[[ ! -s "$work/log" ]] || fail "all there, and still: $(cat "$work/log")"
grep -q "all prerequisites are installed" "$work/out" || fail "all there: $(cat "$work/out")"
grep -qx cmake <<<"$all_packages" || fail "cmake is not in the list: $all_packages"

# A package named as an argument is installed with the missing ones of the list.
[[ "$(run 0 clang)" == 0 ]] || fail "with an argument: $(cat "$work/out")"
expected="apt-get [noninteractive] update
apt-get [noninteractive] install -y --no-install-recommends clang"
[[ "$(cat "$work/log")" == "$expected" ]] || fail "with an argument: $(cat "$work/log")"

# cmake and tmux missing, as root: update, then exactly these two, without questions.
grep -vx -e cmake -e tmux <<<"$all_packages" >"$work/installed"
[[ "$(run 0)" == 0 ]] || fail "as root: $(cat "$work/out")"
expected="apt-get [noninteractive] update
apt-get [noninteractive] install -y --no-install-recommends cmake tmux"
[[ "$(cat "$work/log")" == "$expected" ]] || fail "as root: $(cat "$work/log")"

# The same as an ordinary user: through sudo.
[[ "$(run 1000)" == 0 ]] || fail "through sudo: $(cat "$work/out")"
expected="sudo
apt-get [noninteractive] update
sudo
apt-get [noninteractive] install -y --no-install-recommends cmake tmux"
[[ "$(cat "$work/log")" == "$expected" ]] || fail "through sudo: $(cat "$work/log")"

# An ordinary user without sudo: nothing is run, the missing packages are named, exit 1.
[[ "$(run 1000 no-sudo)" == 1 ]] || fail "without sudo: $(cat "$work/out")"
[[ ! -s "$work/log" ]] || fail "without sudo, and still: $(cat "$work/log")"
grep -q "install them as root: cmake tmux" "$work/out" || fail "without sudo: $(cat "$work/out")"
echo "setup.sh: ok"
