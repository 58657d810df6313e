#!/bin/bash
# Two launchers on one home in two terminals: an edit one of them writes shows in the other within
# its idle ticks, an edit in the other then shows in the first, edits both store at the same moment
# show in both, and edits both still hold in memory when they end, one after the other, are all in
# QX3_MENU.CFG afterwards.
set -euo pipefail
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/harness.sh"

tmx_home qxmenu
config="$home/QX3_MENU.CFG"
printf '%s\r\n' "[Config]" "SaverTime=0" "[Program]" "Title[0]=Editor" "Title[1]=Shell" "Title[2]=Mail" \
  "Title[3]=News" >"$config"

# In SESSION: the entry form of the selected entry, TEXT put at the end of its title.
retitle_in() {
  tmx_keys_to "$1" e
  tmx_wait_on "$1" "コマンドライン"
  tmx_keys_to "$1" -l "$2"
  tmx_keys_to "$1" Enter
  tmx_wait_on "$1" "$3"
}
started() { ps -o pid= --ppid "$(tmx display-message -p -t "$1" '#{pane_pid}')" | head -n 1 | tr -d ' '; }

tmx_start "$home/qxmenu"
tmx new-session -d -s second -x 80 -y 25 -c "$TMX_DIR" \
  "env LANG=C.UTF-8 LC_ALL=C.UTF-8 bash -c '$(printf '%q' "$home/qxmenu"); echo \$? >$TMX_DIR/.second-status'"
tmx_wait_on main "1. Editor"
tmx_wait_on second "1. Editor"

# The first writes its edit two seconds after the last key; the second shows it without a key.
retitle_in main " A" "1. Editor A"
tmx_wait_file "$config" "Title[0]=Editor A" 5
tmx_wait_on second "1. Editor A" 5
tmx_keys_to second Down
retitle_in second " B" "2. Shell B"
tmx_wait_file "$config" "Title[1]=Shell B" 5
tmx_wait_on main "2. Shell B" 5
grep -qF "Title[0]=Editor A" "$config" || tmx_fail "the second launcher's write lost the first one's edit"

# Both forms open on different entries and Return in both within a moment: the two delayed writes
# fall in the same second, and each launcher shows the other's title within a second of the later
# one, whichever of them wrote last. The second launcher is on entry 2 here.
for round in 1 2 3 4; do
  gap=$(awk -v r="$round" 'BEGIN { print (r - 1) * 0.05 }')
  tmx_keys_to main e
  tmx_wait_on main "コマンドライン"
  tmx_keys_to main -l "$round"
  tmx_keys_to second e
  tmx_wait_on second "コマンドライン"
  tmx_keys_to second -l "$round"
  tmx_keys_to main Enter
  sleep "$gap"
  tmx_keys_to second Enter
  titleA="Editor A$(seq -s '' 1 "$round")"
  titleB="Shell B$(seq -s '' 1 "$round")"
  tmx_wait_file "$config" "Title[0]=$titleA" 5
  tmx_wait_file "$config" "Title[1]=$titleB" 5
  for session in main second; do
    tmx_wait_on "$session" "1. $titleA" 2
    tmx_wait_on "$session" "2. $titleB" 2
  done
done

# Both edit at once and quit at once (q writes what is still in memory): nothing is lost.
tmx_keys_to main Down Down
retitle_in main " C" "3. Mail C"
tmx_keys_to second Down Down
retitle_in second " D" "4. News D"
tmx_keys_to main q
tmx_expect "the first launcher's exit status" 1 "$(tmx_wait_exit)"
tmx_keys_to second q
for ((tries = 200; tries > 0; tries--)); do [[ -s "$TMX_DIR/.second-status" ]] && break; sleep 0.05; done
[[ -s "$TMX_DIR/.second-status" ]] || tmx_fail "the second launcher did not end"
for line in "Title[0]=Editor A1234" "Title[1]=Shell B1234" "Title[2]=Mail C" "Title[3]=News D"; do
  grep -qF "$line"$'\r' "$config" || tmx_fail "$line is not in the configuration: $(cat "$config")"
done
[[ ! -e "$home/QX3_MENU.TMP" ]] || tmx_fail "a temporary file was left"
echo "two launchers: ok"
