#!/bin/bash
# Tries the README's two commands, each alone, from a clean clone of this repository's last
# commit on a fresh Debian (a minimal bookworm made by debootstrap, with only git and
# ca-certificates added; no locale, no TERM, root as CI is), then the test command once more as
# an ordinary user, for whom nothing is left to install; then the Debian package made from that
# build installed with apt-get, its timers' units verified, its qx started by the ordinary user,
# and the package removed with every file it brought. The demo runs in a private tmux server
# of this machine, which stands for the user's terminal. Needs root, debootstrap, tmux and the
# network, so ctest does not run it.
# Usage: tests/fresh_machine.sh [work directory, made when missing; given again, its Debian base is reused]
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$(mktemp -d /var/tmp/qx-fresh.XXXXXX)}"
mirror="${DEBIAN_MIRROR:-http://deb.debian.org/debian}"
[[ "$(id -u)" == 0 ]] || { echo "fresh_machine.sh: run as root (debootstrap, chroot)" >&2; exit 2; }
mkdir -p "$work"
work="$(cd "$work" && pwd)"
socket="qx-fresh-$$"
path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

# The two commands as the README gives them, from its first indented block.
demo_command="$(sed -n 's/^    \(bash demo\/start\.sh.*\)/\1/p' "$repo/README.md" | head -1)"
test_command="$(sed -n 's/^    \(bash setup\.sh .*\)/\1/p' "$repo/README.md" | head -1)"
[[ -n "$demo_command" && -n "$test_command" ]] || { echo "the README's commands were not found" >&2; exit 1; }

roots=()
unmount() {
  local mount
  for mount in dev/shm dev/pts dev sys proc; do
    ! mountpoint -q "$1/$mount" || umount "$1/$mount"
  done
}
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  local root
  for root in "${roots[@]}"; do unmount "$root"; done
}
trap cleanup EXIT

echo "== a minimal Debian in $work/base"
if [[ ! -e "$work/base/.ready" ]]; then
  debootstrap --variant=minbase bookworm "$work/base" "$mirror" >"$work/debootstrap.log"
  cp /etc/resolv.conf "$work/base/etc/resolv.conf"
  chroot "$work/base" /usr/bin/env -i PATH=$path DEBIAN_FRONTEND=noninteractive bash -c \
    'apt-get update -qq && apt-get install -y -qq git ca-certificates && apt-get clean && rm -rf /var/lib/apt/lists/*' >>"$work/debootstrap.log" 2>&1
  touch "$work/base/.ready"
fi

# fresh NAME: a copy of the base in $work/NAME with a bare clone of this repository in /root.
fresh() {
  local root="$work/$1" mount
  rm -rf --one-file-system "$root"
  cp -a "$work/base" "$root"
  roots+=("$root")
  for mount in proc sys dev dev/pts; do mount --bind "/$mount" "$root/$mount"; done
  # Semaphores (faketime's) live in /dev/shm, a file system of its own that the bind leaves out.
  mount -t tmpfs -o mode=1777,size=64m tmpfs "$root/dev/shm"
  git clone -q --bare "$repo" "$root/root/repo.git"
}
in_root() { chroot "$work/$1" /usr/bin/env -i HOME=/root PATH=$path bash -c "$2"; }

# wait_for TEXT SECONDS: until the demo's terminal shows TEXT.
wait_for() {
  local seconds="$2"
  until tmux -L "$socket" capture-pane -p -t demo | grep -qF "$1"; do
    if ((seconds-- == 0)); then
      tmux -L "$socket" capture-pane -p -t demo
      echo "FAIL: the demo's terminal never showed \"$1\"" >&2
      exit 1
    fi
    sleep 1
  done
}

echo "== the demo command: $demo_command"
fresh demo
cat >"$work/demo.sh" <<END
chroot '$work/demo' /usr/bin/env -i HOME=/root PATH=$path TERM=tmux-256color bash -c 'cd && git clone -q repo.git qxmenu && cd qxmenu && $demo_command'
echo "demo ended: \$?"
sleep 600
END
start=$SECONDS
tmux -L "$socket" new-session -d -s demo -x 80 -y 25 "bash '$work/demo.sh'"
wait_for "Quix MENU" 1200                    # after the set-up and the build
echo "the launcher came up after $((SECONDS - start)) s"
tmux -L "$socket" send-keys -t demo 5        # the demo's entry 5 shows the date and waits for Return
wait_for "Press Enter to go back" 30
tmux -L "$socket" send-keys -t demo Enter
wait_for "Quix MENU" 30
tmux -L "$socket" send-keys -t demo q
wait_for "demo ended: 0" 30
echo "it launched an entry, came back and quit"
tmux -L "$socket" kill-server

# test_command_as NAME USER HOME: the README's test command in NAME from a clean clone in HOME.
test_command_as() {
  local log="$work/$1-$2.log" start=$SECONDS
  if ! chroot --userspec="$2:$2" "$work/$1" /usr/bin/env -i HOME="$3" PATH=$path \
    bash -c "cd && git clone -q repo.git qxmenu && cd qxmenu && $test_command" >"$log" 2>&1; then
    tail -40 "$log"
    echo "FAIL: the test command as $2; see $log" >&2
    exit 1
  fi
  sed -n '/tests passed/,$p' "$log"
  echo "the test command passed as $2 in $((SECONDS - start)) s"
}

echo "== the test command: $test_command"
fresh test
test_command_as test root /root
in_root test 'useradd -m qxuser && cp -r /root/repo.git /home/qxuser/ && chown -R qxuser: /home/qxuser/repo.git'
test_command_as test qxuser /home/qxuser

echo "== the Debian package: cpack -G DEB, apt-get install ./qxmenu_*.deb, apt-get remove qxmenu"
in_root test 'cd /root/qxmenu/build && cpack -G DEB >/dev/null && ls qxmenu_*.deb &&
  dpkg-deb -f qxmenu_*.deb Depends && dpkg-deb -c qxmenu_*.deb | awk "\$1 !~ /^d/ { print substr(\$6, 2) }" >/root/deb-files &&
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ./qxmenu_*.deb >/dev/null && dpkg -s qxmenu | grep "^Status"'
in_root test 'XDG_RUNTIME_DIR=$(mktemp -d) systemd-analyze verify --user /usr/lib/systemd/user/planedt-remind.timer \
  /usr/lib/systemd/user/planedt-remind.service \
  "/usr/lib/systemd/user/planedt-sync@.timer:planedt-sync@$(systemd-escape https://dav.example/alice/calendar/).timer" \
  "/usr/lib/systemd/user/planedt-sync@.service:planedt-sync@$(systemd-escape https://dav.example/alice/calendar/).service" &&
  echo "the installed units: systemd-analyze verify accepts them"'
# The installed qx as the ordinary user, in this machine's tmux standing for the user's terminal.
tmux -L "$socket" new-session -d -s demo -x 80 -y 25 \
  "chroot --userspec=qxuser:qxuser '$work/test' /usr/bin/env -i HOME=/home/qxuser PATH=$path TERM=tmux-256color bash -c 'cd && qx; echo \"qx ended: \$?\"; sleep 600'"
wait_for "Quix MENU" 30
tmux -L "$socket" send-keys -t demo q
wait_for "qx ended: 0" 30
tmux -L "$socket" kill-server
[[ -f "$work/test/home/qxuser/.config/qxmenu/QX3_MENU.CFG" ]] || { echo "FAIL: the installed qx made no home for qxuser" >&2; exit 1; }
echo "the installed qx started for qxuser, made ~/.config/qxmenu and quit"
in_root test 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq qxmenu >/dev/null &&
  left=$(while read -r file; do [[ ! -e "$file" ]] || echo "$file"; done </root/deb-files) &&
  { [[ -z "$left" ]] || { echo "FAIL: left after the removal: $left" >&2; exit 1; }; } &&
  echo "removed: none of its $(wc -l </root/deb-files) files is left"'

for root in "${roots[@]}"; do unmount "$root"; rm -rf --one-file-system "$root"; done
roots=()
echo "passed; the Debian base stays in $work/base for another run: $0 $work"
