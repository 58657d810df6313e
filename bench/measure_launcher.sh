#!/usr/bin/env bash
# Measures an idle qxmenu on a pseudo-terminal with a full 90-entry configuration: time from start
# to the drawn screen, resident memory, and over an idle window (30 s) the CPU time from the
# scheduler's nanosecond accounting, the wakeups (voluntary context switches) and the bytes sent
# to the terminal. A bare C clock (bench/bare_clock.c, built here with cc) is measured the same
# way right after, as the floor; the launcher's figures are given as ratios to it too. The start
# runs with QX_AMBIGUOUS set, as under qx; the ambiguous-width probe, which waits on a terminal
# that never answers, is timed apart. QX_REMIND in the environment is handed on (e.g. 30,5, to
# measure the idle launcher with its reminder). The files of HOME_FILES, when given, are copied
# into the home over those made here (another schedule, calendars and their list).
# Usage: bench/measure_launcher.sh [BIN_DIR] [IDLE_SECONDS] [HOME_FILES]   (defaults: build/bin, 30, none)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$(cd "${1:-$repo/build/bin}" && pwd)"
idle_seconds="${2:-30}"
home="$(mktemp -d "${TMPDIR:-/tmp}/qxmenu-measure.XXXXXX")"
trap 'rm -rf "$home"' EXIT
cp "$bin/qxmenu" "$home/"
cc -O2 -o "$home/bare_clock" "$repo/bench/bare_clock.c"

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
# Three hours from now, so that with QX_REMIND the launcher checks every minute but tells nothing
# within the run: a reminder told in the first start would not be told again in the probe's.
hour="$(date -d '+3 hours' +%H)"
for day in sun mon tue wed thu fri sat; do printf '%s@%s:00-%s:30,Meeting on %s\r\n' "$day" "$hour" "$hour" "$day"; done >"$home/QX3YOTEI.CFG"
[[ -z "${3:-}" ]] || cp -R "$3/." "$home/"

python3 - "$home/qxmenu" "$home/bare_clock" "$idle_seconds" <<'PY'
import glob, os, pty, select, signal, statistics, struct, sys, time, fcntl, termios

launcher, clock, idle_seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])

def start(program, ambiguous="narrow"):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.environ["LANG"] = "C.UTF-8"
        os.environ.pop("QX_AMBIGUOUS", None)
        if ambiguous is not None:
            os.environ["QX_AMBIGUOUS"] = ambiguous
        os.execv(program, [program])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return {"pid": pid, "fd": fd, "started": time.monotonic(), "output": b"", "last": None, "reads": []}

def read_for(runs, seconds, quiet=None, tick=None):
    """Reads the output of every run for `seconds`, or until `quiet` seconds pass without
    output after some came from each; calls `tick` once a second."""
    end = time.monotonic() + seconds
    next_tick = time.monotonic() + 1
    while True:
        now = time.monotonic()
        if now >= end:
            return
        if quiet is not None and all(r["last"] is not None and now - r["last"] >= quiet for r in runs):
            return
        if tick is not None and now >= next_tick:
            tick()
            next_tick += 1
        limit = min(end, next_tick) - now
        if quiet is not None:
            limit = min(limit, quiet / 4)
        ready, _, _ = select.select([r["fd"] for r in runs], [], [], max(limit, 0))
        for r in runs:
            if r["fd"] in ready:
                try:
                    r["output"] += os.read(r["fd"], 65536)
                    r["last"] = time.monotonic()
                    r["reads"].append((r["last"], len(r["output"])))
                except OSError:
                    pass

def first_burst_end(r):
    """When the burst of output that draws the screen ended: from the read that brings the schedule
    panel's title (the terminal's set-up may come before it, with a gap while a large schedule is
    read), not the clock's next tick, which may fall within the quiet wait."""
    marker = r["output"].find("予定".encode())
    reads = r["reads"]
    if marker >= 0:
        reads = [read for read in reads if read[1] >= marker + len("予定".encode()) or read is reads[-1]]
    end = reads[0][0]
    for t, _ in reads[1:]:
        if t - end > 0.05:
            break
        end = t
    return end

def screen_drawn(r, screen_bytes):
    """When `screen_bytes` of output had come: past the probe's question, the screen drawn."""
    return next(t for t, total in r["reads"] if total >= screen_bytes)

def scheduler_figures(pid):
    """Nanoseconds on the CPU and voluntary context switches (the wakeups of a process that
    sleeps in its wait), summed over all threads."""
    cpu_ns = switches = 0
    for task in glob.glob(f"/proc/{pid}/task/*"):
        cpu_ns += int(open(f"{task}/schedstat").read().split()[0])
        for line in open(f"{task}/status"):
            if line.startswith("voluntary_ctxt_switches"):
                switches += int(line.split()[1])
    return cpu_ns, switches

# The launcher's start is timed alone; then both run side by side over the same window, so that
# the machine's other load falls on both.
ours = start(launcher)
read_for([ours], 5, quiet=0.3)
floor = start(clock)
read_for([floor], 5, quiet=0.3)
runs = [ours, floor]
for r in runs:
    r["drawn"] = first_burst_end(r)
    r["screen bytes"] = next(total for t, total in r["reads"] if t == r["drawn"])

# The probe apart: a start without QX_AMBIGUOUS on a pty that never answers it.
probing = start(launcher, ambiguous=None)
read_for([probing], 5, quiet=0.3)
probe_ms = (screen_drawn(probing, ours["screen bytes"]) - probing["started"]) * 1000
os.write(probing["fd"], b"q")
os.waitpid(probing["pid"], 0)
for r in runs:
    r["rss MB"] = next(int(line.split()[1]) for line in open(f"/proc/{r['pid']}/status")
                       if line.startswith("VmRSS")) / 1024
    r["output"] = b""
    r["samples"] = [scheduler_figures(r["pid"])]

def sample():
    for r in runs:
        r["samples"].append(scheduler_figures(r["pid"]))

window_start = time.monotonic()
read_for(runs, idle_seconds, tick=sample)
sample()
elapsed = time.monotonic() - window_start
os.write(ours["fd"], b"q")
os.kill(floor["pid"], signal.SIGTERM)
for r in runs:
    os.waitpid(r["pid"], 0)
    first, last = r["samples"][0], r["samples"][-1]
    per_second = [(b[0] - a[0]) / 1000 for a, b in zip(r["samples"], r["samples"][1:])]
    r["cpu median"] = statistics.median(per_second)
    r["cpu mean"] = (last[0] - first[0]) / 1000 / elapsed
    r["wakeups/s"] = (last[1] - first[1]) / elapsed
    r["bytes/s"] = len(r["output"]) / elapsed

def ratio(a, b):
    return f"{a / b:.2f}x" if b > 0 else "-"

def row(name, key, digits, target):
    a, b = ours[key], floor[key]
    print(f"{name:28}{a:10.{digits}f}{b:10.{digits}f}{ratio(a, b):>8}  {target}")

print(f"reminder (QX_REMIND):       {os.environ.get('QX_REMIND') or 'none'}")
print(f"start to drawn screen:      {(ours['drawn'] - ours['started']) * 1000:.1f} ms ({ours['screen bytes']} bytes), QX_AMBIGUOUS set")
print(f"  with the ambiguous probe: {probe_ms:.1f} ms (no answer from the pty)")
print(f"resident memory:            {ours['rss MB']:.2f} MB")
print(f"idle window:                {elapsed:.1f} s, both side by side")
print(f"{'':28}{'qxmenu':>10}{'C clock':>10}{'ratio':>8}  target")
row("idle CPU, us/s (median)", "cpu median", 1, "at most 1.05x")
row("idle CPU, us/s (mean)", "cpu mean", 1, "")
row("wakeups/s", "wakeups/s", 2, "at most 1.5")
row("output, bytes/s", "bytes/s", 1, "at most 12")
last = ours["output"][-max(1, int(ours["bytes/s"])):]
print(f"the launcher's last idle second: {last!r}")
PY
