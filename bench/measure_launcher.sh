#!/usr/bin/env bash
# Measures an idle qxmenu on a pseudo-terminal with a full 90-entry configuration: time from start
# to the drawn screen, resident memory, CPU over 10 idle seconds and bytes sent per idle second.
# Usage: bench/measure_launcher.sh [BIN_DIR]   (default: build/bin)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$(cd "${1:-$repo/build/bin}" && pwd)"
home="$(mktemp -d "${TMPDIR:-/tmp}/qxmenu-measure.XXXXXX")"
trap 'rm -rf "$home"' EXIT
cp "$bin/qxmenu" "$home/"

# Ten titled pages of nine entries each, and a schedule with an entry for every day.
{
  printf '[Config]\r\n\r\n[Program]\r\n'
  for page in $(seq 0 9); do printf 'MenuTitle[%d]=Page %d of the measurement\r\n' "$page" "$page"; done
  for slot in $(seq 0 89); do
    printf 'Title[%d]=Entry number %02d with a long title\r\n' "$slot" "$slot"
    printf 'Directory[%d]=/tmp\r\nProgram[%d]=true %d\r\n' "$slot" "$slot" "$slot"
  done
  printf '\r\n'
} >"$home/QX3_MENU.CFG"
for day in sun mon tue wed thu fri sat; do printf '%s@09:00-10:00,Meeting on %s\r\n' "$day" "$day"; done >"$home/QX3YOTEI.CFG"

python3 - "$home/qxmenu" <<'PY'
import os, pty, select, struct, sys, time, fcntl, termios

program = sys.argv[1]
IDLE_SECONDS = 10

pid, fd = pty.fork()
if pid == 0:
    os.environ["TERM"] = "xterm-256color"
    os.environ["LANG"] = "C.UTF-8"
    os.execv(program, [program])

fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
started = time.monotonic()

def read_for(seconds, quiet=None):
    """Reads output for `seconds`, or until `quiet` seconds pass without output after some came.
    Returns the bytes and the time of the last byte."""
    data, last, end = b"", None, time.monotonic() + seconds
    while True:
        now = time.monotonic()
        limit = end - now
        if quiet is not None and last is not None:
            limit = min(limit, last + quiet - now)
        if limit <= 0:
            return data, last
        ready, _, _ = select.select([fd], [], [], limit)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                return data, last
            data += chunk
            last = time.monotonic()

def cpu_seconds():
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

screen, drawn = read_for(5, quiet=0.3)
rss_kb = next(int(line.split()[1]) for line in open(f"/proc/{pid}/status") if line.startswith("VmRSS"))

cpu_before = cpu_seconds()
idle_start = time.monotonic()
idle_output, _ = read_for(IDLE_SECONDS)
idle_elapsed = time.monotonic() - idle_start
cpu_used = cpu_seconds() - cpu_before

os.write(fd, b"q")
os.waitpid(pid, 0)

print(f"start to drawn screen: {(drawn - started) * 1000:.1f} ms ({len(screen)} bytes)")
print(f"resident memory:       {rss_kb / 1024:.2f} MB")
print(f"idle CPU:              {100 * cpu_used / idle_elapsed:.3f} % of one core over {idle_elapsed:.1f} s")
print(f"idle output:           {len(idle_output) / idle_elapsed:.1f} bytes per second")
print(f"the last idle second:  {idle_output[-int(len(idle_output) / idle_elapsed):]!r}")
PY
