#!/bin/bash
# SGR mouse reports that reach qxmenu and planedt cut in two, at every point of a report, with
# 100 ms between the pieces, in a flood of reports as a terminal sends them: no byte of a report
# is taken for a key (its digits would launch entries, its "m" open a form, its ESC ask to quit or
# end the editor). Each report is a release, which neither program acts on, so the screen stays
# as it was and nothing is launched or ended.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

tmx_home qxmenu planedt
{
  printf '[Config]\r\nSaverTime=600\r\n\r\n[Program]\r\n'
  for n in 0 1 2 3 4 5 6 7 8; do printf 'Title[%d]=Entry %d\r\nProgram[%d]=touch launched\r\n' "$n" "$n" "$n"; done
} >"$home/QX3_MENU.CFG"
printf '12/24,party\r\n12/25,holiday\r\n' >"$TMX_DIR/yotei.dat"
cp "$TMX_DIR/yotei.dat" "$TMX_DIR/yotei.before"

report=$'\e[<0;12;5m'
hex() {
  local text="$1" k out=()
  for ((k = 0; k < ${#text}; k++)); do out+=("$(printf '%02x' "'${text:k:1}")"); done
  echo "${out[@]}"
}
# Every cut of the second of two reports, the first piece sent with the report before it.
send_cut_reports() {
  local cut
  for ((cut = 1; cut < ${#report}; cut++)); do
    # shellcheck disable=SC2046
    tmx send-keys -t main -H $(hex "$report${report:0:cut}")
    sleep 0.1
    # shellcheck disable=SC2046
    tmx send-keys -t main -H $(hex "${report:cut}")
    sleep 0.1
  done
  sleep 0.6
}
screen_without_clock() { tmx_screen | sed '2d'; }

tmx_start "$home/qxmenu"
tmx_wait_for "9. Entry 8"
before="$(screen_without_clock)"
send_cut_reports
tmx_expect "the launcher's screen after the cut reports" "$before" "$(screen_without_clock)"
[[ ! -e "$home/QX3_TEMP.BAT" ]] || tmx_fail "a cut report launched an entry"
tmx_keys q
tmx_expect "the launcher quit by q only" 1 "$(tmx_wait_exit)"

tmx kill-server >/dev/null 2>&1 || true
tmx_start "$BIN/planedt" "$TMX_DIR/yotei.dat"
tmx_wait_for "個の予定があります。"
before="$(tmx_screen)"
send_cut_reports
tmx_expect "the editor's screen after the cut reports" "$before" "$(tmx_screen)"
tmx_keys Escape
tmx_expect "the editor ended by ESC only" 0 "$(tmx_wait_exit)"
cmp -s "$TMX_DIR/yotei.dat" "$TMX_DIR/yotei.before" || tmx_fail "the cut reports changed the schedule"
echo "a report cut at each of its $((${#report} - 1)) points in each program: no key taken"
