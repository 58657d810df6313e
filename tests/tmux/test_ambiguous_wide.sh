#!/bin/bash
# The launcher's and the editor's main screens with QX_AMBIGUOUS=wide: frames in ASCII and every
# other character in the same column as on the narrow terminal (the probe's answer, from tmux),
# so no row is longer than 80 columns. tmux itself draws ambiguous characters narrow, so what it
# shows for ● ○ ※ is the character in its first column.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"
command -v faketime >/dev/null 2>&1 || { echo "faketime is not installed" >&2; exit 77; }

# The screen with the frame characters as their ASCII stand-ins and the clock's time masked.
as_ascii() { sed -e 's/[┌┐└┘]/+/g' -e 's/─/-/g' -e 's/│/|/g' -e 's/[0-9][0-9]:[0-9][0-9]:[0-9][0-9]/hh:mm:ss/'; }

# Columns of each row as tmux counts them (wide and full-width characters two).
row_widths() {
  perl -CS -ne 'chomp; my $w = 0; $w += (/\p{Ea=W}|\p{Ea=F}/ ? 2 : 1) for split //; print "$w\n";'
}

# Starts the program with the given QX_AMBIGUOUS setting ("" for the probe), waits for TEXT and
# prints the screen.
screen_of() {
  local setting="$1" text="$2"
  shift 2
  tmx kill-server >/dev/null 2>&1 || true
  if [[ -n "$setting" ]]; then
    tmx_start env QX_AMBIGUOUS="$setting" "$@"
  else
    tmx_start env -u QX_AMBIGUOUS "$@"
  fi
  tmx_wait_for "$text"
  sleep 0.3
  tmx_screen
}

compare_screens() {
  local what="$1" narrow="$2" wide="$3"
  grep -qE '[┌─│]' <<<"$narrow" || tmx_fail "$what: the narrow screen has no frame"
  if grep -qE '[┌┐└┘─│]' <<<"$wide"; then tmx_fail "$what: box drawing on the wide terminal"; fi
  tmx_expect "$what: the same text in the same columns" "$(as_ascii <<<"$narrow")" "$(as_ascii <<<"$wide")"
  local widest
  widest="$(row_widths <<<"$wide" | sort -n | tail -n 1)"
  (( widest <= 80 )) || tmx_fail "$what: a row of $widest columns"
}

# The launcher, with ○ and ※ in the day's schedule panel.
tmx_home qxmenu
printf '%s\r\n' '09/21@10:00-11:00,○会議※' '09/21,※running' | iconv -f UTF-8 -t CP932 >"$home/QX3YOTEI.CFG"
launcher=(faketime "2026-09-21 10:30:00" "$home/qxmenu")
narrow="$(screen_of "" "会議" "${launcher[@]}")"
wide="$(screen_of wide "会議" "${launcher[@]}")"
compare_screens "launcher" "$narrow" "$wide"
tmx_expect "the launcher's top row" "+-" "$(head -n 1 <<<"$wide" | cut -c1-2)"
tmx_expect "○ 会議 ※ in their columns" "○ 会議※ " "$(tmx_text 15 51 8)"

# The editor, with its row mark ● on the first entry.
schedule="$TMX_DIR/schedule.dat"
printf '%s\r\n' '1997/03/05@10:00,○会議' '1997/03/06,※締切' | iconv -f UTF-8 -t CP932 >"$schedule"
editor=(faketime "1997-03-10 09:00:00" "$BIN/planedt" "$schedule")
narrow="$(screen_of "" "2 個の予定があります。" "${editor[@]}")"
wide="$(screen_of wide "2 個の予定があります。" "${editor[@]}")"
compare_screens "editor" "$narrow" "$wide"
grep -qF "●" <<<"$wide" || tmx_fail "the editor's row mark is missing"
tmx_keys Escape
tmx_expect "the editor's exit status" 0 "$(tmx_wait_exit)"
echo "ok"
