# Sourced by the calendar scripts: `at DATE TIME COMMAND...` runs the command with the clock set
# to that local date and time. The clock is set through libfaketime itself, since the faketime
# wrapper's semaphore can collide with one that another run left, and the wrapper then fails.
# Without libfaketime the script is skipped (exit 77).
faketime_lib="$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -1)"
if [[ -z "$faketime_lib" ]]; then
  echo "SKIP: libfaketime (Debian faketime) is not installed"
  exit 77
fi
at() {
  local date="$1" time="$2"
  shift 2
  LD_PRELOAD="$faketime_lib" FAKETIME="@$date $time" NO_FAKE_STAT=1 "$@"
}
