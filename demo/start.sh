#!/usr/bin/env bash
# Installs what is missing (setup.sh), builds the programs and starts the wrapper qx on a demo
# home with a few useful entries.
#
# The demo home is $QX_DEMO_DIR, by default $HOME/qxmenu-demo. A fresh one is made from
# demo/home-src (UTF-8 sources, turned into Shift-JIS with CR LF line ends as the programs keep
# their files). A demo home made earlier is kept with the user's changes; only the programs are
# replaced. A directory of that name that is no demo home is left alone.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
demo="${QX_DEMO_DIR:-$HOME/qxmenu-demo}"
marker="$demo/.qxmenu-demo"

bash "$repo/setup.sh"
cmake -S "$repo" -B "$repo/build" -G Ninja
# Only the programs (planedt brings planedt-sync): the tests and benchmarks are not needed here.
cmake --build "$repo/build" --target qxmenu qx planedt

if [ -e "$demo" ] && [ ! -e "$marker" ]; then
  echo "$demo exists and is not a qxmenu demo home; set QX_DEMO_DIR to another directory." >&2
  exit 1
fi
if [ ! -e "$marker" ]; then bash "$repo/demo/make_home.sh" "$demo"; fi
cp "$repo/build/bin/qxmenu" "$repo/build/bin/qx" "$repo/build/bin/planedt" "$demo/"

echo "Demo home: $demo"
cd "$demo"
# The demo is a portable copy: its files are those beside the programs, whatever the user's own
# launcher home is.
unset QX_HOME
exec ./qx
