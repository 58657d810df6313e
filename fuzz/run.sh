#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time on its seed corpus.
# Usage: fuzz/run.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
cmake -S . -B build-fuzz -G Ninja -DQX_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz
status=0
for target in build-fuzz/bin/fuzz_*; do
  name=$(basename "$target")
  work=$(mktemp -d)
  cp -r "fuzz/corpus/$name/." "$work/" 2>/dev/null || true
  echo "== $name: ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="build-fuzz/$name-" -print_final_stats=1 "$work" 2>"build-fuzz/$name.log"; then
    echo "!! $name failed; see build-fuzz/$name.log"
    tail -40 "build-fuzz/$name.log"
    status=1
  else
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "build-fuzz/$name.log" || true
  fi
  rm -rf "$work"
done
exit $status
