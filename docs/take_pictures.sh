#!/usr/bin/env bash
# Takes the README's pictures anew: the launcher's main screen (docs/qxmenu.png), planedt's list
# (docs/planedt.png) and the launcher with three calendars beside its schedule
# (docs/qxmenu-calendars.png), each as a real xterm shows it, under Xvfb with a Japanese font, on a
# fresh demo home at a fixed date and time. Installs what it needs through setup.sh (as root or
# through sudo) and says what is still missing; builds the programs when they are not built.
# Usage: docs/take_pictures.sh [OUTPUT DIRECTORY, default docs/]
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "${1:-$repo/docs}" && cd "${1:-$repo/docs}" && pwd)"
font="DejaVu Sans Mono"            # the cells' width, and the Latin letters
wide_font="Noto Sans Mono CJK JP"  # the Japanese characters, two cells wide
clock="2026-12-21 09:00:00"   # a Monday morning: the demo's entries of the day are still to come
day="${clock%% *}"

bash "$repo/setup.sh" xvfb xterm fonts-dejavu-core fonts-noto-cjk imagemagick
for tool in Xvfb xterm import faketime fc-list iconv; do
  command -v "$tool" >/dev/null 2>&1 || { echo "take_pictures.sh: $tool is missing" >&2; exit 1; }
done
for face in "$font" "$wide_font"; do
  fc-list : family | grep -qxF "$face" || { echo "take_pictures.sh: the font $face is missing" >&2; exit 1; }
done
[[ -x "$repo/build/bin/qxmenu" && -x "$repo/build/bin/planedt" ]] ||
  { cmake -S "$repo" -B "$repo/build" -G Ninja && cmake --build "$repo/build"; }

work="$(mktemp -d "${TMPDIR:-/tmp}/qx-pictures.XXXXXX")"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# An X server of our own; it names its display once it is ready.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for ((tries = 100; tries > 0; tries--)); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || { echo "take_pictures.sh: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"

demo="$work/qxmenu-demo"
bash "$repo/demo/make_home.sh" "$demo" "${day//-//}"
cp "$repo/build/bin/qxmenu" "$repo/build/bin/planedt" "$demo/"

# shoot NAME COMMAND...: COMMAND in an 80 x 25 xterm on the demo home at the fixed time, and the
# window as NAME.png once the program has drawn its screen.
shoot() {
  local name="$1" tries
  shift
  rm -f "$work/window"
  (cd "$demo" && env -u QX_HOME LANG=C.UTF-8 LC_ALL=C.UTF-8 QX_MOUSE=0 \
    xterm -geometry 80x25+0+0 -fa "$font" -fd "$wide_font" -fs 13 -bg black -fg gray85 -bc -title "$name" -e \
    bash -c 'echo "$WINDOWID" >"$0"; exec faketime "$1" "${@:2}"' "$work/window" "$clock" "$@") &
  pids+=($!)
  for ((tries = 100; tries > 0; tries--)); do [[ -s "$work/window" ]] && break; sleep 0.1; done
  [[ -s "$work/window" ]] || { echo "take_pictures.sh: xterm did not start for $name" >&2; exit 1; }
  # The start asks the terminal how wide it draws ambiguous characters, then draws everything.
  sleep 3
  import -window "$(cat "$work/window")" "$out/$name.png"
  kill "${pids[-1]}" 2>/dev/null || true
  wait "${pids[-1]}" 2>/dev/null || true
  echo "take_pictures.sh: $out/$name.png"
}

shoot qxmenu ./qxmenu
shoot planedt ./planedt QX3YOTEI.CFG

# Three calendars beside the demo's schedule: a work schedule file, a subscribed family calendar
# and a synced club calendar, as their copies under cals/ stand after a refresh.
sjis() { iconv -f UTF-8 -t CP932 | sed 's/$/\r/'; }
mkdir -p "$demo/cals"
sjis >"$demo/work.dat" <<TXT
${day//-//}@11:00-12:00,設計レビュー
mon@16:00,週報を出す
TXT
sjis >"$demo/cals/family.dat" <<TXT
${day:5:2}/${day:8:2},母の誕生日
TXT
sjis >"$demo/cals/club.dat" <<TXT
${day//-//}@19:00-21:00,合唱の練習
TXT
sjis >"$demo/QX3_CALS.CFG" <<'TXT'
; the calendars shown beside the schedule
work,file:work.dat
family,ics:https://calendar.example/family.ics
club,caldav:https://dav.example/club/
TXT
shoot qxmenu-calendars ./qxmenu
