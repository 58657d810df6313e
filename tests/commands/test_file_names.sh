#!/bin/bash
# One name for each file of the launcher's home: outside home/home_files.h no program code spells
# a home file's name as a string of its own (help texts and messages may mention them in words).
set -euo pipefail
SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$SOURCE"
spelled="$(grep -rnE --include='*.cc' --include='*.h' '"QX3[A-Z_]*\.[A-Z]{3}"' \
  system machine terminal home screen schedule launcher planedt calendar_io caldav wrapper programs 2>/dev/null |
  grep -v '^home/home_files\.h:' | grep -vE '^[^:]+:[0-9]+:\s*//' || true)"
if [[ -n "$spelled" ]]; then
  echo "FAIL: home file names spelled outside home/home_files.h:" >&2
  echo "$spelled" >&2
  exit 1
fi
echo "file names: spelled once"
