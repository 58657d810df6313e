#!/bin/bash
# planedt --sync with a server that fails in ways a real one seldom shows on demand: a 500, an
# answer that is no XML, no answer at all (the sync's own timeout of 30 s), a certificate no
# authority signed. Each is one line that says which, exit status 1, and the schedule and the
# sync's record as they were.
set -u
bin="$1"
work="$(mktemp -d)"
server_pid=""
trap '[[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/sync_checks.sh"
mkdir "$work/home"
printf 'machine 127.0.0.1 login alice password s3cret\n' >"$work/home/.netrc"
chmod 600 "$work/home/.netrc"
printf '2099/01/05,dentist\r\n' >"$work/yotei.dat"
cp "$work/yotei.dat" "$work/before"

# A certificate of its own for 127.0.0.1, as a server set up without an authority has.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null || { echo "openssl cannot make a certificate"; exit 1; }

for case in "http:500:the server failed (.*HTTP 500)" "http:garbage:the server.s answer is not the WebDAV XML it should be" \
            "http:silent:the server did not answer within 30 s" \
            "https:untrusted:the server.s certificate was not accepted"; do
  scheme="${case%%:*}"
  case="${case#*:}"
  mode="${case%%:*}"
  wanted="${case#*:}"
  rm -f "$work/port"
  python3 "$(dirname "$0")/faulty_server.py" "$work/port" "$mode" "$work/cert.pem" "$work/key.pem" &
  server_pid=$!
  for tries in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.1; done
  HOME="$work/home" "$bin/planedt" --sync "$scheme://127.0.0.1:$(cat "$work/port")/alice/calendar/" "$work/yotei.dat" \
    2>"$work/err"
  status=$?
  expect_failure "^planedt: sync failed: $wanted" "$mode"
  cmp -s "$work/yotei.dat" "$work/before" || fail "$mode: the schedule was changed"
  [[ ! -e "$work/yotei.dav" ]] || fail "$mode: a record was written"
  kill "$server_pid"
  wait "$server_pid" 2>/dev/null
  server_pid=""
done

end_checks "sync with a failing server"
