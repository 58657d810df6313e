#!/usr/bin/env bash
# Measures planedt's calendar modes, move-old and the launcher's start on generated schedules of
# 10,000, 100,000, 300,000 and 1,000,000 lines (all nine line forms), each against
# `LC_ALL=C sort -s` of the same file in the same run (the import, which reads the exported .ics,
# against sort -s of that .ics, shown as "sort -s .ics"): the time (median of RUNS runs, default 3),
# its ratio to sort -s, the peak memory (the largest resident size, from /usr/bin/time or
# /proc) and its ratio to the schedule file's size, and for planedt's modes that ratio of the
# peak less planedt's own at its start (`planedt --version`, the row "planedt start": the
# libraries loaded, the same at every size). The operations:
#   export      planedt --export-ics SCHEDULE > FILE.ics
#   import      planedt --import-ics FILE.ics EMPTY   (into an empty schedule)
#   re-import   planedt --import-ics FILE.ics SCHEDULE   (every event already there: the export
#               back into the schedule it came from, which knows each event by the UID the export
#               gave it; a run that takes longer than CAP seconds, default 300, is stopped and
#               shown as such; bench/measure_reimport.sh measures an import with its record)
#   agenda 7    planedt --agenda 7 SCHEDULE
#   start 1st   qxmenu on a pseudo-terminal until its first screen is drawn, no cache there
#   start again the same once more, with the cache and stamp the first start left
#   move-old    the entries before today moved out of a copy of SCHEDULE, as the editor does
# Usage: bench/measure_calendar_modes.sh [BIN_DIR] [LINES...]   (default: build/bin, the four sizes)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$(cd "${1:-$repo/build/bin}" && pwd)"
shift || true
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(10000 100000 300000 1000000)
work="$(mktemp -d "${TMPDIR:-/tmp}/calendar-measure.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 TZ=JST-9

source "$repo/bench/timed_runs.sh"

# The launcher started on a pseudo-terminal (80 x 25) until it has drawn its screen (its title
# sent, then 0.3 s of quiet or the clock's first tick), then killed as a launch leaves it: cache and
# stamp stay. Prints the milliseconds to the drawn screen and the peak kB.
launcher_start() {
  python3 - "$bin/qxmenu" "$1" <<'PY'
import fcntl, os, pty, select, signal, struct, sys, termios, time
program, home = sys.argv[1], sys.argv[2]
started = time.monotonic()
pid, fd = pty.fork()
if pid == 0:
    os.environ.update(TERM="xterm-256color", LANG="C.UTF-8", QX_HOME=home, QX_AMBIGUOUS="narrow")
    os.execv(program, [program])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
last, sent, titled = None, b"", False
while True:
    ready, _, _ = select.select([fd], [], [], 0.3 if titled else 60.0)
    if not ready:
        break
    try:
        chunk = os.read(fd, 65536)
    except OSError:
        break
    if not chunk:
        break
    # Output more than 50 ms after the drawn screen is the clock's tick, not the screen.
    if titled and time.monotonic() - last > 0.05:
        break
    last = time.monotonic()
    if not titled:
        sent += chunk
        titled = b"Quix MENU" in sent
peak = 0
with open(f"/proc/{pid}/status") as status:
    for line in status:
        if line.startswith("VmHWM:"):
            peak = int(line.split()[1])
os.kill(pid, signal.SIGKILL)
os.waitpid(pid, 0)
print(f"{(last - started) * 1000:.1f} {peak}" if titled else "failed failed")
PY
}

# The median of RUNS launcher starts; PREPARE runs before each.
timed_start() {
  local prepare="$1" ms="" kb=""
  for _ in $(seq "$runs"); do
    eval "$prepare"
    read -r m k < <(launcher_start "$home")
    ms+="$m "
    kb+="$k "
  done
  echo "$(tr ' ' '\n' <<<"$ms" | grep . | median) $(tr ' ' '\n' <<<"$kb" | grep . | median)"
}

row() {   # row OPERATION MS KB [REFERENCE_MS [START_KB]]
  awk -v o="$1" -v m="$2" -v k="$3" -v g="${4:-$gnu}" -v s="${5:-}" -v b="$bytes" -v l="$lines" 'BEGIN {
    if (m == "cap") { printf "%-9d %-14s %10s %8s %9s %9s\n", l, o, "> '"$cap"' s", "-", "-", "-"; exit }
    mb = b / 1048576
    printf "%-9d %-14s %8.0fms %7.2fx %8.1fMB %8.2fx", l, o, m, m / g, k / 1024, k / 1024 / mb
    if (s != "") printf " %10.2fx", (k - s) / 1024 / mb
    printf "\n" }'
}

printf '%-9s %-14s %10s %8s %10s %9s %11s\n' lines operation time "/sort -s" peak "/file" "less start"
for lines in "${sizes[@]}"; do
  schedule="$work/yotei-$lines.dat"
  "$bin/sort_driver" generate "$lines" "$schedule"
  touch -d '-1 minute' "$schedule"
  bytes=$(stat -c %s "$schedule")
  read -r gnu gnu_kb < <(timed "" env LC_ALL=C sort -s "$schedule" -o "$work/sorted")
  row "sort -s" "$gnu" "$gnu_kb"
  read -r ms start_kb < <(timed "" "$bin/planedt" --version)
  row "planedt start" "$ms" "$start_kb"

  read -r ms kb < <(timed "" "$bin/planedt" --export-ics "$schedule")
  cp "$work/out" "$work/export.ics"
  row export "$ms" "$kb" "$gnu" "$start_kb"

  read -r ics_sort ics_kb < <(timed "" env LC_ALL=C sort -s "$work/export.ics" -o "$work/sorted")
  row "sort -s .ics" "$ics_sort" "$ics_kb" "$ics_sort"
  read -r ms kb < <(timed 'rm -f "$work"/empty*; : >"$work/empty.dat"' "$bin/planedt" --import-ics "$work/export.ics" "$work/empty.dat")
  row import "$ms" "$kb" "$ics_sort" "$start_kb"

  read -r ms kb < <(timed 'rm -f "$work"/again*; cp "$schedule" "$work/again.dat"' "$bin/planedt" --import-ics "$work/export.ics" "$work/again.dat")
  row re-import "$ms" "$kb" "$ics_sort" "$start_kb"

  read -r ms kb < <(timed "" "$bin/planedt" --agenda 7 "$schedule")
  row "agenda 7" "$ms" "$kb" "$gnu" "$start_kb"

  home="$work/home-$lines/"
  mkdir -p "$home"
  cp "$schedule" "$home/QX3YOTEI.CFG"
  touch -d '-1 minute' "$home/QX3YOTEI.CFG"
  launcher_start "$home" >/dev/null   # makes QX3_MENU.CFG
  read -r ms kb < <(timed_start 'rm -f "$home/QX3YOTEI.TMP" "$home/QX3YOTEI.STP"')
  row "start 1st" "$ms" "$kb"
  read -r ms kb < <(timed_start 'launcher_start "$home" >/dev/null')
  row "start again" "$ms" "$kb"
  rm -rf "$home"

  today=$(date +'%Y %m %d')
  read -r ms kb < <(timed 'rm -rf "$work/old"; mkdir "$work/old"; cp "$schedule" "$work/old/yotei.dat"' \
    "$bin/move_old_driver" "$work/old/yotei.dat" $today)
  row move-old "$ms" "$kb"
done
echo "time: median of $runs runs, wall clock; peak: largest resident size; /file: to the schedule's size"
echo "less start: the peak less planedt's at its start, to the schedule's size"
echo "start again: the launcher's second start of the day on the unchanged schedule (after a launch)"
