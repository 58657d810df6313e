# Sourced by the sync's scripts: a real Radicale (dav_server.sh), with the names the older scripts
# use for its start, stop and store.
dav_server=radicale
source "$(dirname "${BASH_SOURCE[0]}")/dav_server.sh"
radicale_dir="$server_dir"
start_radicale() { start_server; }
stop_radicale() { stop_server; }
