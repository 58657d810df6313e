#!/bin/bash
# What cmake --install puts down: the programs stripped of symbols and debug information; the
# bash completion under each program's name, which loads in a plain bash (without
# bash-completion) and completes every option that the program's --help names and no other,
# planedt's modes with their arguments (an .ics file after --import-ics), qx's page and entry;
# the desktop entry, which starts the installed qx in a terminal.
set -euo pipefail
bin="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$(dirname "$bin")" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
completions="$prefix/share/bash-completion/completions"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for program in qxmenu qx planedt planedt-sync; do
  sections="$(readelf -S -W "$prefix/bin/$program" | grep -oE '\.(symtab|debug_[a-z]+)' | sort -u | tr '\n' ' ' || true)"
  [[ -z "$sections" ]] || fail "$program is installed with $sections"
  [[ "$("$prefix/bin/$program" --version)" == "$("$bin/$program" --version)" ]] || fail "the stripped $program does not run"
done

# completed PROGRAM WORD...: what the completion of PROGRAM offers for the last WORD, one a line,
# sorted, in a bash that loaded only the file named after PROGRAM, in $work/files.
completed() {
  local program="$1"
  shift
  (cd "$work/files" && bash --norc --noprofile -c '
    source "$1/$2" || exit 1
    function="$(complete -p "$2" | sed -n "s/.*-F \([^ ]*\) .*/\1/p")"
    [[ -n "$function" ]] || { echo "no completion function for $2" >&2; exit 1; }
    shift 2
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' completion "$completions" "$program" "$program" "$@") | sort
}
expect() {   # expect WHAT EXPECTED ACTUAL
  [[ "$2" == "$3" ]] || fail "$1: expected [$(tr '\n' ' ' <<<"$2")], got [$(tr '\n' ' ' <<<"$3")]"
}
mkdir -p "$work/files/plans"
touch "$work/files/basic.ics" "$work/files/notes.txt" "$work/files/yotei.dat"

for program in qxmenu qx planedt; do
  [[ -f "$completions/$program" ]] || { fail "no completion in share/bash-completion/completions/$program"; continue; }
  options="$("$bin/$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)"
  [[ "$program" == planedt ]] && options="$(printf '%s\n' $options -- | sort)"
  expect "$program's options" "$options" "$(completed "$program" -)"
done
[[ "$failures" == 0 ]] || exit 1
expect "planedt --ex" "--export-ics" "$(completed planedt --ex)"
expect "planedt --import-ics" "$(printf '%s\n' basic.ics plans)" "$(completed planedt --import-ics "")"
expect "planedt FILE" "$(printf '%s\n' basic.ics notes.txt plans yotei.dat)" "$(completed planedt "")"
expect "planedt --agenda 7 FILE" "yotei.dat" "$(completed planedt --agenda 7 yo)"
expect "planedt --add LINE" "" "$(completed planedt --add "")"
# The calendars that may be edited, from the launcher's list: not a subscription.
mkdir "$work/qxhome"
printf ';list\r\nwork,caldav:https://dav.example/w/\r\nfamily,ics:https://example.org/f.ics\r\nown,file:own.dat\r\n' \
  >"$work/qxhome/QX3_CALS.CFG"
expect "planedt --calendar NAME" "$(printf '%s\n' own work)" "$(QX_HOME="$work/qxhome" completed planedt --calendar "")"
expect "planedt --calendar w" "work" "$(QX_HOME="$work/qxhome" completed planedt --calendar w)"
expect "qx PAGE" "$(seq 0 9)" "$(completed qx "")"
expect "qx --no-mouse PAGE ENTRY" "$(seq 0 8)" "$(completed qx --no-mouse 2 "")"
expect "qx PAGE ENTRY MODE" "" "$(completed qx 2 1 "")"

desktop="$prefix/share/applications/qxmenu.desktop"
if [[ ! -f "$desktop" ]]; then
  fail "no desktop entry in share/applications"
else
  grep -qx 'Terminal=true' "$desktop" || fail "the desktop entry does not ask for a terminal"
  exec_program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
  [[ -x "$prefix/bin/$exec_program" ]] || fail "the desktop entry starts $exec_program, which is not installed"
  if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" | grep -v ': hint: ' | grep . && fail "desktop-file-validate finds fault"
  fi
fi
[[ "$failures" == 0 ]] || { echo "$failures failure(s)"; exit 1; }
echo "completion and desktop entry: ok"
