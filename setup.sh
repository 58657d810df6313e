#!/bin/bash
# Installs the Debian packages that building and testing need, and any named as arguments, those
# that are missing only, as root or through sudo; does nothing when all are there. Used by
# demo/start.sh, by the test command of the README and by .ci/run.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config   # the build
  libncurses-dev                     # the terminal back end (ncursesw)
  libical-dev                        # planedt's iCalendar export and import
  libicu-dev                         # the import's IANA zones of Windows zone names (CLDR's table)
  libmimalloc-dev                    # planedt's allocator (the calendar modes make many small strings)
  libxxhash-dev                      # the import's key of each event as read
  libabsl-dev                        # Abseil's flat hash sets: the import's index of a large schedule
  libcurl4-openssl-dev libxml2-dev   # planedt's CalDAV sync (HTTP and TLS, WebDAV's XML)
  libgtest-dev libgmock-dev          # unit and screen tests
  libbenchmark-dev                   # benchmarks
  tmux faketime procps               # whole-program tests (ps finds a program's pid)
  groff-base                         # the manual pages' test
  python3 python3-icalendar          # an independent reader of planedt's iCalendar export
  python3-holidays                   # an independent table of the holidays of Japan
  python3-ephem                      # an independent ephemeris for the equinox days
  radicale xandikos openssl          # two real CalDAV servers for the sync's tests, a certificate
  calcurse khal                      # calendar programs the export and import go through
  locales tzdata                     # a Shift-JIS locale for the agenda's test; zones of imports
  dpkg-dev file                      # the Debian package's dependencies (cpack runs dpkg-shlibdeps, file)
  systemd man-db desktop-file-utils  # the checks of the timers' units (and their man: pages), the desktop entry
  "$@"
)

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "setup.sh: no dpkg-query, so not Debian: install by hand what is missing of ${packages[*]}" >&2
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if [[ ${#missing[@]} == 0 ]]; then
  echo "setup.sh: all prerequisites are installed"
  exit 0
fi

echo "setup.sh: installing ${missing[*]}"
as_root=()
if [[ "$(id -u)" != 0 ]]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "setup.sh: these packages are missing; install them as root: ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
