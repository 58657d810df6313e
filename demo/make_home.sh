#!/usr/bin/env bash
# Makes a demo home in DIR from demo/home-src: the UTF-8 sources with their placeholders filled
# in (@DEMO@ the home, @TODAY@ the date, today unless given), turned into Shift-JIS with CR LF
# line ends as the programs keep their files, and the mark that tells a demo home.
# Usage: demo/make_home.sh DIR [YYYY/MM/DD]
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
demo="$1"
today="${2:-$(date +%Y/%m/%d)}"

mkdir -p "$demo"
for name in QX3_MENU.CFG QX3YOTEI.CFG QX3_BAT.CFG; do
  text="$(<"$repo/demo/home-src/$name.utf8")"
  text="${text//@DEMO@/$demo}"
  text="${text//@TODAY@/$today}"
  printf '%s\n' "$text" | iconv -f UTF-8 -t CP932 | sed 's/$/\r/' >"$demo/$name"
done
touch "$demo/.qxmenu-demo"
