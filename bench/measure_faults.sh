#!/bin/bash
# Figures of the floods: the 100 KB pastes into both programs' text fields and a schedule of a
# million lines in the editor and the launcher, each measured RUNS times in a tmux pane.
#   bash bench/measure_faults.sh [BIN_DIR] [RUNS]      (defaults: build/bin, 3)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/bin}"
runs="${2:-3}"
for ((run = 1; run <= runs; run++)); do
  echo "run $run of $runs"
  bash "$here/../tests/tmux/test_faults_flood.sh" "$bin" | grep '^figure:'
done
