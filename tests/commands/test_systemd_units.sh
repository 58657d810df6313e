#!/bin/bash
# The systemd user units that cmake --install puts under lib/systemd/user: systemd-analyze verify
# accepts the reminder's timer and service and an instance of the sync's for a URL as
# systemd-escape writes it, without a warning; their commands name the installed planedt; the
# reminder's command, run as systemd runs it, hands each entry due to notify-send as one notice.
set -euo pipefail
bin="$(cd "$1" && pwd)"
source "$(dirname "$0")/../calendar_io/fixed_clock.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
units="$prefix/lib/systemd/user"
cmake --install "$(dirname "$bin")" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
status=0
for unit in planedt-remind.service planedt-remind.timer planedt-sync@.service planedt-sync@.timer; do
  [[ -f "$units/$unit" ]] || { echo "FAIL: $unit is not installed in lib/systemd/user"; status=1; }
done
[[ "$status" == 0 ]] || exit 1
grep -qxF "ExecStart=$prefix/bin/planedt --quiet --sync %I" "$units/planedt-sync@.service" ||
  { echo "FAIL: the sync's service does not run the installed planedt"; exit 1; }
grep -qxF "ExecStart=$prefix/bin/planedt --quiet --refresh" "$units/planedt-sync@.service" ||
  { echo "FAIL: the sync's service does not refresh the other calendars"; exit 1; }
grep -c '^Persistent=true$' "$units/planedt-remind.timer" "$units/planedt-sync@.timer" | grep -v ':1$' &&
  { echo "FAIL: a timer without Persistent=true"; exit 1; }

# The reminder's command as systemd hands it to bash (its C escapes undone), under a clock five
# minutes before the first of two entries and with a notify-send that records its arguments.
command="$(sed -n "s/^ExecStart=\/bin\/bash -o pipefail -c '\(.*\)'\$/\1/p" "$units/planedt-remind.service")"
[[ -n "$command" ]] || { echo "FAIL: the reminder's ExecStart is not one bash command"; exit 1; }
command="${command//\\\\/\\}"
mkdir -p "$work/path" "$work/config/qxmenu"
printf '#!/bin/sh\nprintf "[%%s]\\n" "$@" >>"%s"\n' "$work/notices" >"$work/path/notify-send"
chmod +x "$work/path/notify-send"
printf '2027/01/05@10:00,dentist\r\n2027/01/05@10:05-11:00,team meeting\r\n2027/01/05@12:00,lunch\r\n' \
  >"$work/config/qxmenu/QX3YOTEI.CFG"
at 2027-01-05 09:55:00 env -u QX_HOME XDG_CONFIG_HOME="$work/config" PATH="$work/path:$PATH" TZ=UTC LC_ALL=C.UTF-8 \
  bash -o pipefail -c "$command" || { echo "FAIL: the reminder's command ended with $?"; exit 1; }
printf '[2027/01/05(火)   10:00       dentist]\n[2027/01/05(火)   10:05-11:00 team meeting]\n' | diff -u - "$work/notices" ||
  { echo "FAIL: the reminder's notices differ"; exit 1; }

if ! command -v systemd-analyze >/dev/null 2>&1; then
  echo "systemd-analyze is not installed (Debian systemd): the units are not verified" >&2
  exit 77
fi
# verify runs as the user manager would, which wants a runtime directory, and looks up the
# units' man: documentation, the installed manual pages.
instance="planedt-sync@$(systemd-escape 'https://dav.example/alice/calendar/')"
XDG_RUNTIME_DIR="$work" MANPATH="$prefix/share/man" systemd-analyze verify --user \
  "$units/planedt-remind.timer" "$units/planedt-remind.service" \
  "$units/planedt-sync@.timer:$instance.timer" "$units/planedt-sync@.service:$instance.service" >"$work/verify" 2>&1 ||
  status=$?
if [[ "$status" != 0 || -s "$work/verify" ]]; then
  cat "$work/verify"
  echo "FAIL: systemd-analyze verify: exit status $status or warnings"
  exit 1
fi
echo "systemd user units: ok"
