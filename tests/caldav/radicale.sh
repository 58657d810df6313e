# Sourced by the sync's scripts: a real Radicale on 127.0.0.1 at a free port, with a store and an
# htpasswd user of its own in $work, and a calendar collection for that user; stopped on exit.
# Without Radicale the script is skipped (exit 77). Sets $server (its root URL), $calendar (the
# collection's URL), $user and $password, and $home, a home directory with a .netrc for that
# user; `dav` runs tests/caldav/dav.py as that user.
if ! command -v radicale >/dev/null 2>&1; then
  echo "SKIP: radicale (Debian radicale) is not installed"
  exit 77
fi
user=alice
password=s3cret
radicale_dir="$work/radicale"
mkdir -p "$radicale_dir/collections"
printf '%s:%s\n' "$user" "$password" >"$radicale_dir/users"
home="$work/home"
mkdir -p "$home"
printf 'machine 127.0.0.1 login %s password %s\n' "$user" "$password" >"$home/.netrc"
chmod 600 "$home/.netrc"
dav() { DAV_USER="$user" DAV_PASSWORD="$password" python3 "$(dirname "${BASH_SOURCE[0]}")/dav.py" "$@"; }

# start_radicale: starts the server at $port (a free one chosen the first time, another when that
# was taken before the server got it) and waits until it answers; stop_radicale ends it.
port=""
radicale_pid=""
start_radicale() {
  [[ -n "$port" ]] || port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  cat >"$radicale_dir/config" <<CONFIG
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $radicale_dir/users
htpasswd_encryption = plain
delay = 0
[storage]
filesystem_folder = $radicale_dir/collections
[rights]
type = owner_only
[logging]
level = warning
CONFIG
  radicale --config "$radicale_dir/config" >>"$radicale_dir/log" 2>&1 &
  radicale_pid=$!
  server="http://127.0.0.1:$port"
  local tries
  for tries in $(seq 100); do
    # An answer while our server runs is its own: one that found the port taken (by a test
    # beside this one, between the choice and the start) has ended, and a new port is tried.
    if ! kill -0 "$radicale_pid" 2>/dev/null; then
      ((++radicale_starts < 5)) || break
      port=""
      radicale_pid=""
      start_radicale
      return
    fi
    if dav ping "$server/" && sleep 0.2 && kill -0 "$radicale_pid" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  echo "radicale did not start:"; cat "$radicale_dir/log"
  exit 1
}
radicale_starts=0
stop_radicale() {
  if [[ -n "$radicale_pid" ]]; then
    kill "$radicale_pid" 2>/dev/null
    wait "$radicale_pid" 2>/dev/null
    radicale_pid=""
  fi
}
trap 'stop_radicale; rm -rf "$work"' EXIT
start_radicale
calendar="$server/$user/calendar/"
dav mkcalendar "$calendar" || { echo "cannot make the calendar:"; cat "$radicale_dir/log"; exit 1; }
