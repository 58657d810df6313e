#!/bin/bash
# Figures of the faults. First the floods: the 100 KB pastes into both programs' text fields and a
# schedule of a million lines in the editor and the launcher, each measured RUNS times in a tmux
# pane. Then the kills: writes of the editor and the launcher on hard-linked files, each killed
# with a real kill -9 from outside KILLS times (at a random moment of the write, or of its second
# half where the file itself is overwritten), the next reader run, and every line counted: runs,
# runs the kill cut short, runs it cut inside the overwrite in place (the record of the complete
# copy left beside the file), runs with lines lost, lines lost, runs with lines doubled, lines
# doubled, and runs that left a torn file (a line cut apart, the two names no longer one file, or
# a configuration neither old nor new).
#   bash bench/measure_faults.sh [BIN_DIR] [RUNS] [KILLS]   (defaults: build/bin, 3, 100; RUNS 0
#   leaves the floods out)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "${1:-$here/../build/bin}" && pwd)"
runs="${2:-3}"
kills="${3:-100}"
for ((run = 1; run <= runs; run++)); do
  echo "run $run of $runs"
  bash "$here/../tests/tmux/test_faults_flood.sh" "$bin" | grep '^figure:'
done
[[ "$kills" -gt 0 ]] || exit 0

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Bytes, not characters: the schedule is Shift-JIS.
export LC_ALL=C
# A schedule of 2 MB: its overwrite in place takes long enough for a kill to land inside it.
"$bin/sort_driver" generate 60000 "$work/template.dat"
sort "$work/template.dat" >"$work/template.sorted"
notes="$work/menu.template"
{
  printf '[Config]\r\nSaverTime=0\r\n[Program]\r\n'
  for ((k = 0; k < 90; k++)); do printf 'Title[%d]=old %d\r\n' "$k" "$k"; done
  # Hand-made lines the launcher keeps: they make the file long enough to be killed inside.
  for ((k = 0; k < 40000; k++)); do printf '; note %05d kept by every write\r\n' "$k"; done
} >"$notes"

seconds() { awk -v s="$1" -v e="$2" 'BEGIN { printf "%.4f\n", e - s }'; }
# A delay in [FROM, TO] times SECONDS, at random.
delay_in() { awk -v t="$1" -v a="$2" -v b="$3" -v r="$RANDOM$RANDOM" 'BEGIN { srand(r); printf "%.4f\n", t * (a + (b - a) * rand()) }'; }

# A fresh hard-linked schedule in $dir: QX3YOTEI.CFG, and linked/yotei.dat as its second name.
fresh_schedule() {
  dir="$work/run"
  rm -rf "$dir"
  mkdir -p "$dir/linked"
  cp "$work/template.dat" "$dir/QX3YOTEI.CFG"
  ln "$dir/QX3YOTEI.CFG" "$dir/linked/yotei.dat"
}
fresh_menu() {
  dir="$work/run"
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$notes" "$dir/QX3_MENU.CFG"
  ln "$dir/QX3_MENU.CFG" "$dir/menu.keep"
}

# The seconds one uninterrupted run of the driver's COMMAND takes on a fresh file: the median
# of three.
time_of() {
  local command="$1" start end k
  for k in 1 2 3; do
    if [[ "$command" == menu ]]; then fresh_menu; else fresh_schedule; fi
    start=$EPOCHREALTIME
    run_driver "$command" timed
    end=$EPOCHREALTIME
    seconds "$start" "$end"
  done | sort -n | sed -n 2p
}
# The driver's command line for COMMAND (and TEXT) in `driver`.
driver_for() {
  driver=("$bin/fault_driver" "$1" "$dir/QX3YOTEI.CFG")
  if [[ "$1" == menu ]]; then driver=("$bin/fault_driver" menu "$dir/" "$2"); fi
}
run_driver() {
  driver_for "$@"
  "${driver[@]}"
}

# Runs the driver's COMMAND (with TEXT for the configuration) and kills it with SIGKILL: after
# WHEN seconds, or as soon as the file it writes changes under its name ("overwrite": the
# overwrite in place has begun); `cut` is 1 when it was still running, `inPlace` when the record
# of the complete copy was left beside the file.
kill_driver() {
  local when="$1" command="$2" text="$3" watched before
  watched="$dir/QX3YOTEI.CFG"
  [[ "$command" == menu ]] && watched="$dir/QX3_MENU.CFG"
  before="$(stat -c %y "$watched")"
  # The driver itself in the background, not a subshell around it: the kill must reach it.
  driver_for "$command" "$text"
  "${driver[@]}" >/dev/null 2>&1 &
  local pid=$!
  if [[ "$when" == overwrite ]]; then
    while kill -0 "$pid" 2>/dev/null && [[ "$(stat -c %y "$watched")" == "$before" ]]; do :; done
  else
    sleep "$when"
  fi
  cut=0
  if kill -9 "$pid" 2>/dev/null; then cut=1; fi
  wait "$pid" 2>/dev/null || true
  inPlace=0
  if compgen -G "$dir/*.len~" >/dev/null; then inPlace=1; fi
}

# The next reader under the lock, in turn: the editor's start, another rewrite, the launcher's
# cache build (then the editor's start, which alone finishes a move).
recover_schedule() {
  case $(($1 % 3)) in
    0) "$bin/fault_driver" recover "$dir/QX3YOTEI.CFG" ;;
    1) "$bin/fault_driver" sort "$dir/QX3YOTEI.CFG" ;;
    2) "$bin/fault_driver" cache "$dir/" || true
       "$bin/fault_driver" recover "$dir/QX3YOTEI.CFG" ;;
  esac
}

# Counts what the schedule and its archive hold against the template's lines: lost, doubled and
# cut lines, and whether the two names are still one file.
check_schedule() {
  { cat "$dir/QX3YOTEI.CFG"; if [[ -f "$dir/yotei.old" ]]; then cat "$dir/yotei.old"; fi; } | sort >"$work/after.sorted"
  local missing extra cutLines
  missing=$(comm -23 "$work/template.sorted" "$work/after.sorted" | wc -l)
  # The line the add puts in is the one line that may be new.
  comm -13 "$work/template.sorted" "$work/after.sorted" | grep -vxF "mon,added by the driver"$'\r' >"$work/extra" || true
  extra=$(wc -l <"$work/extra")
  cutLines=$(grep -cvxFf "$work/template.sorted" "$work/extra" || true)
  lost=$missing
  doubled=$((extra - cutLines))
  torn=0
  if ((cutLines > 0)); then torn=1; fi
  if [[ "$(stat -c %i "$dir/QX3YOTEI.CFG")" != "$(stat -c %i "$dir/linked/yotei.dat")" ]] ||
    ! cmp -s "$dir/QX3YOTEI.CFG" "$dir/linked/yotei.dat"; then torn=1; fi
}

# The configuration after the next launcher's start: the old text or every new title, the hand-made
# lines all there, and one file under both names.
check_menu() {
  local text="$1"
  lost=0 doubled=0 torn=0
  if ! cmp -s "$dir/QX3_MENU.CFG" "$notes"; then
    local titles notesKept
    titles=$(grep -c "^Title\[[0-9]*\]=$text [0-9]*"$'\r'"\$" "$dir/QX3_MENU.CFG" || true)
    notesKept=$(grep -c '^; note [0-9]* kept by every write'$'\r''$' "$dir/QX3_MENU.CFG" || true)
    if ((titles != 90 || notesKept != 40000)); then torn=1; fi
    if ((notesKept < 40000)); then lost=$((40000 - notesKept)); fi
    if ((notesKept > 40000)); then doubled=$((notesKept - 40000)); fi
  fi
  if [[ "$(stat -c %i "$dir/QX3_MENU.CFG")" != "$(stat -c %i "$dir/menu.keep")" ]]; then torn=1; fi
}

printf '\n%-46s %5s %5s %8s %6s %11s %8s %11s %5s\n' "kill -9 from outside" runs cut "in place" "lost" "lines lost" \
  doubled "lines doub." torn
# NAME WHEN COMMAND...: KILLS runs, one after the other of the COMMANDs, each killed when WHEN
# says: "overwrite", or "random" (a moment of its uninterrupted time).
measure() {
  local name="$1" when="$2"
  shift 2
  local commands=("$@") command run delay
  declare -A total
  for command in "${commands[@]}"; do total[$command]=$(time_of "$command"); done
  local cuts=0 inPlaceRuns=0 lostRuns=0 lostLines=0 doubledRuns=0 doubledLines=0 tornRuns=0
  for ((run = 0; run < kills; run++)); do
    command="${commands[$((run % ${#commands[@]}))]}"
    delay="$when"
    [[ "$when" == random ]] && delay=$(delay_in "${total[$command]}" 0 1)
    if [[ "$command" == menu ]]; then
      fresh_menu
      kill_driver "$delay" menu "run$run"
      "$bin/fault_driver" menu-read "$dir/" || true
      check_menu "run$run"
    else
      fresh_schedule
      kill_driver "$delay" "$command" ""
      recover_schedule "$run"
      check_schedule
    fi
    cuts=$((cuts + cut))
    inPlaceRuns=$((inPlaceRuns + inPlace))
    ((lost > 0)) && lostRuns=$((lostRuns + 1))
    ((doubled > 0)) && doubledRuns=$((doubledRuns + 1))
    lostLines=$((lostLines + lost))
    doubledLines=$((doubledLines + doubled))
    tornRuns=$((tornRuns + torn))
  done
  printf '%-46s %5d %5d %8d %6d %11d %8d %11d %5d\n' "$name" "$kills" "$cuts" "$inPlaceRuns" "$lostRuns" \
    "$lostLines" "$doubledRuns" "$doubledLines" "$tornRuns"
}

measure "sort, timed to the overwrite" overwrite sort
measure "move of old entries, timed to the overwrite" overwrite move-old
measure "sort, move, add at random moments" random sort move-old add
measure "QX3_MENU.CFG, timed to the overwrite" overwrite menu
measure "QX3_MENU.CFG at random moments" random menu
