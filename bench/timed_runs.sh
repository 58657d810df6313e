# The timing of the measuring scripts, sourced by them: median and timed, RUNS runs (default 3)
# each stopped after CAP seconds (default 300), writing into the script's $work directory.
runs="${RUNS:-3}"
cap="${CAP:-300}"
if [[ ! -x /usr/bin/time ]]; then
  echo "needs /usr/bin/time (Debian package time)" >&2
  exit 1
fi

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# timed PREPARE COMMAND...: runs PREPARE (not timed), then COMMAND under /usr/bin/time, RUNS
# times; prints the median milliseconds and the median peak kB. A run over CAP seconds ends the
# series and prints "cap" for both.
timed() {
  local prepare="$1" ms="" kb=""
  shift
  for _ in $(seq "$runs"); do
    eval "$prepare"
    local start=$EPOCHREALTIME status=0
    timeout "$cap" /usr/bin/time -f %M -o "$work/peak" "$@" >"$work/out" 2>"$work/err" || status=$?
    local end=$EPOCHREALTIME
    if [[ $status == 124 ]]; then
      echo "cap cap"
      return
    fi
    if [[ $status -gt 1 ]]; then
      echo "failed ($status): $*" >&2
      cat "$work/err" >&2
      echo "failed failed"
      return
    fi
    ms+="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", (e - s) * 1000 }') "
    kb+="$(tail -n 1 "$work/peak") "
  done
  echo "$(tr ' ' '\n' <<<"$ms" | grep . | median) $(tr ' ' '\n' <<<"$kb" | grep . | median)"
}
