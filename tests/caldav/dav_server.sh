# Sourced by the sync's scripts with $dav_server set to radicale or xandikos: that real CalDAV
# server on 127.0.0.1 at a free port, with a store of its own in $work, and a calendar collection;
# stopped on exit. Without the server's Debian package the script is skipped (exit 77). Sets
# $server (its root URL), $calendar (the collection's URL), $store (the server's files), $user and
# $password, and $home, a home directory with a .netrc for that user; `dav` runs
# tests/caldav/dav.py as that user, `collection_url NAME` gives the URL of another collection.
# Radicale asks for the password (htpasswd); Xandikos serves anyone.
if ! command -v "$dav_server" >/dev/null 2>&1; then
  echo "SKIP: $dav_server (Debian $dav_server) is not installed"
  exit 77
fi
user=alice
password=s3cret
server_dir="$work/$dav_server"
store="$server_dir/collections"
mkdir -p "$store"
home="$work/home"
mkdir -p "$home"
printf 'machine 127.0.0.1 login %s password %s\n' "$user" "$password" >"$home/.netrc"
chmod 600 "$home/.netrc"
dav() { DAV_USER="$user" DAV_PASSWORD="$password" python3 "$(dirname "${BASH_SOURCE[0]}")/dav.py" "$@"; }

collection_url() {
  case "$dav_server" in
    radicale) echo "$server/$user/$1/" ;;
    xandikos) echo "$server/$user/calendars/$1/" ;;
  esac
}

# run_server: the server in the background at $port, its pid in $server_pid.
run_server() {
  case "$dav_server" in
    radicale)
      printf '%s:%s\n' "$user" "$password" >"$server_dir/users"
      cat >"$server_dir/config" <<CONFIG
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $server_dir/users
htpasswd_encryption = plain
delay = 0
[storage]
filesystem_folder = $store
[rights]
type = owner_only
[logging]
level = warning
CONFIG
      radicale --config "$server_dir/config" >>"$server_dir/log" 2>&1 &
      ;;
    xandikos)
      xandikos -d "$store" --autocreate -l 127.0.0.1 -p "$port" --current-user-principal "/$user/" \
        >>"$server_dir/log" 2>&1 &
      ;;
  esac
  server_pid=$!
}

# start_server: starts the server at $port (a free one chosen the first time, another when that
# was taken before the server got it) and waits until it answers; stop_server ends it.
port=""
server_pid=""
server_starts=0
start_server() {
  [[ -n "$port" ]] || port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  run_server
  server="http://127.0.0.1:$port"
  local tries
  for tries in $(seq 100); do
    # An answer while our server runs is its own: one that found the port taken (by a test
    # beside this one, between the choice and the start) has ended, and a new port is tried.
    if ! kill -0 "$server_pid" 2>/dev/null; then
      ((++server_starts < 5)) || break
      port=""
      server_pid=""
      start_server
      return
    fi
    if dav ping "$server/" && sleep 0.2 && kill -0 "$server_pid" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  echo "$dav_server did not start:"; cat "$server_dir/log"
  exit 1
}
stop_server() {
  if [[ -n "$server_pid" ]]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=""
  fi
}
trap 'stop_server; rm -rf "$work"' EXIT
start_server
calendar="$(collection_url calendar)"
dav mkcalendar "$calendar" || { echo "cannot make the calendar:"; cat "$server_dir/log"; exit 1; }
