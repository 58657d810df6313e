#!/bin/bash
# planedt --add, --due and --search from the shell, under a fixed clock: every line form added at
# the end in Shift-JIS with CR LF, a bad line or character refused with the file untouched, a
# locked file left alone; the entries due within a window, across midnight and none; the lines
# found with their numbers, never by half a double-byte character or in the date.
set -u
bin="$1"
source "$(dirname "$0")/calendar_script.sh"
holder=""
trap '[[ -n "$holder" ]] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT

# run DATE TIME ARGS...: planedt then; stdout in $work/out, stderr in $work/err, status in $status.
run() {
  local date="$1" time="$2"
  shift 2
  at "$date" "$time" "$bin/planedt" "$@" >"$work/out" 2>"$work/err"
  status=$?
}

# --add: each form, with and without the mark, goes to the end of the file as it was given.
# The file's last line has no line end: the added line must not run into it.
printf 'mon,ゴミ' | iconv -f UTF-8 -t CP932 >"$work/add.dat"
printf 'mon,ゴミ\n' | sjis >"$work/add.want"
while read -r line; do
  run 2026-12-21 08:00:00 --add "$line" "$work/add.dat"
  [[ "$status" == 0 && ! -s "$work/err" ]] || fail "--add $line: exit status $status: $(cat "$work/err")"
  printf '%s\n' "$line" | sjis >>"$work/add.want"
done <<'LINES'
2027/01/05,仕事始め
2027/01/05@09:30,朝会
#2027/01/05@10:00-11:30,会議, 議題は後で
12/24,イブ
**/25@12:00,給料日
#**/01@08:00-08:30,月初め
fri,練習
SAT@19:00,ジム
sun@10:00-12:00,
LINES
cmp -s "$work/add.dat" "$work/add.want" ||
  fail "the added lines: $(iconv -f CP932 -t UTF-8 "$work/add.dat" | od -c | head -20)"
cp "$work/add.dat" "$work/add.before"

# A line of no form, a number out of range or a character without a Shift-JIS form: exit status
# 2, the reason on standard error, the file as it was and no temporary file left.
while IFS='|' read -r line reason; do
  run 2026-12-21 08:00:00 --add "$line" "$work/add.dat"
  [[ "$status" == 2 ]] || fail "--add '$line': exit status $status, wanted 2"
  grep -qF -- "$reason" "$work/err" || fail "--add '$line' does not say \"$reason\": $(cat "$work/err")"
  cmp -s "$work/add.dat" "$work/add.before" || fail "--add '$line' changed the schedule"
done <<'CASES'
2027/01/05|no comma
2027/1/5,短い|is of none of the forms
2027/1/05,月が一桁|has the length of www@hh:mm but its weekday is none of sun
2027-01-05,区切り|has the length of YYYY/MM/DD but does not read as one
2027/00/05,零月|month is none of 01 to 12 and **
2027/13/05,十三月|has the length of YYYY/MM/DD but does not read as one
2027/02/29,閏日なし|its month has no such day
**/32,三十二日|its month has no such day
12/24@24:00,深夜|not from 00:00 to 23:59
xyz@10:00,曜日|has the length of www@hh:mm but its weekday is none of sun
mon@10:00-11:60,分|not from 00:00 to 23:59
mon,絵文字😀|"😀" (U+1F600) has no Shift-JIS form
mon,Ω≠ø|"ø" (U+00F8) has no Shift-JIS form
mon,12345678901234567890123456789012345678901234567890123456789012345|an entry holds at most 64
|the line is empty
CASES
run 2026-12-21 08:00:00 --add $'mon,two\nlines' "$work/add.dat"
[[ "$status" == 2 ]] && grep -q 'control character' "$work/err" || fail "a line with a line end is not refused"
cmp -s "$work/add.dat" "$work/add.before" || fail "a refused line changed the schedule"
compgen -G "$work/yotei.tmp*" >/dev/null && fail "a refused line left a temporary file"

# In a Shift-JIS locale (made here from the system's locale sources) the line is taken as
# Shift-JIS as it stands; in any other, the C locale too, as UTF-8.
sjis_locale=""
if localedef -c -i ja_JP -f SHIFT_JIS "$work/ja_JP.SJIS" >/dev/null 2>&1 || [[ -d "$work/ja_JP.SJIS" ]]; then
  sjis_locale=ja_JP.SJIS
  at 2026-12-21 08:00:00 env LOCPATH="$work" LC_ALL=$sjis_locale "$bin/planedt" --add \
    "$(printf 'tue,燃えない' | iconv -f UTF-8 -t CP932)" "$work/add.dat" || fail "a Shift-JIS line in a Shift-JIS locale is refused"
  printf 'tue,燃えない\n' | sjis >>"$work/add.want"
  cmp -s "$work/add.dat" "$work/add.want" || fail "the Shift-JIS line was not added as given"
else
  echo "note: no Shift-JIS locale can be made here (Debian locales); its --add and --due are not checked"
fi
LC_ALL=C at 2026-12-21 08:00:00 "$bin/planedt" --add 'wed,燃える' "$work/add.dat" || fail "a UTF-8 line in the C locale is refused"
printf 'wed,燃える\n' | sjis >>"$work/add.want"
cmp -s "$work/add.dat" "$work/add.want" || fail "the UTF-8 line of the C locale was not added as Shift-JIS"
cp "$work/add.dat" "$work/add.before"

# While the editor holds the lock the line is not added: exit status 1, the file as it was.
(flock 9 && touch "$work/locked" && exec sleep 60) 9>"$work/yotei.lck" &
holder=$!
for _ in $(seq 100); do [[ -e "$work/locked" ]] && break; sleep 0.05; done
run 2026-12-21 08:00:00 --add 'wed,水曜' "$work/add.dat"
[[ "$status" == 1 ]] && grep -q 'in use by an editor' "$work/err" || fail "a locked schedule: exit status $status: $(cat "$work/err")"
cmp -s "$work/add.dat" "$work/add.before" || fail "a locked schedule was changed"
kill "$holder"
wait "$holder" 2>/dev/null
holder=""

# A missing schedule is made; a schedule that cannot be read is not replaced.
run 2026-12-21 08:00:00 --add 'thu,木曜' "$work/new.dat"
printf 'thu,木曜\n' | sjis | cmp -s - "$work/new.dat" || fail "--add into a new schedule: status $status $(cat "$work/err")"
mkdir "$work/dir.dat"
run 2026-12-21 08:00:00 --add 'thu,木曜' "$work/dir.dat"
[[ "$status" == 1 ]] || fail "--add to a directory: exit status $status"
run 2026-12-21 08:00:00 --add
[[ "$status" == 2 ]] && grep -qF "Try 'planedt --help'" "$work/err" || fail "--add without LINE"

# --due: the timed entries that start from this minute to MINUTES ahead, in the order of their
# starts, as the agenda shows them. 2026-12-21 is a Monday.
sjis >"$work/due.dat" <<'TXT'
mon@10:00-11:00,会議
2026/12/21@09:55,朝会
12/21@10:01,外
12/21@09:49,始まった
12/21,終日
#tue@00:05,深夜
2026/12/22@00:20,遅い
22:00,no form
TXT
run 2026-12-21 09:50:30 --due 10 "$work/due.dat"
expect_out 0 "due within 10 minutes" <<'TXT'
2026/12/21(月)   09:55       朝会
2026/12/21(月)   10:00-11:00 会議
TXT
# One that starts in this very minute was told by the check before, so that a check every ten
# minutes tells each entry once.
run 2026-12-21 10:00:00 --due 10 "$work/due.dat"
expect_out 0 "due after the one starting now" <<'TXT'
2026/12/21(月)   10:01       外
TXT
run 2026-12-21 09:50:00 --due "$work/due.dat"
expect_out 0 "due within the default 15 minutes" <<'TXT'
2026/12/21(月)   09:55       朝会
2026/12/21(月)   10:00-11:00 会議
2026/12/21(月)   10:01       外
TXT
run 2026-12-21 09:48:59 --due 1 "$work/due.dat"
expect_out 0 "due in the next minute" <<'TXT'
2026/12/21(月)   09:49       始まった
TXT
run 2026-12-21 23:58:00 --due 10 "$work/due.dat"
expect_out 0 "due across midnight" <<'TXT'
2026/12/22(火)   00:05       重要 深夜
TXT
run 2026-12-21 12:00:00 --due 10 "$work/due.dat"
expect_out 1 "nothing due" </dev/null
# A week ahead at most; the weekly 10:00 comes again on the next Monday, the last minute of it.
run 2026-12-21 10:00:00 --due 10080 "$work/due.dat"
expect_out 0 "due within a week" <<'TXT'
2026/12/21(月)   10:01       外
2026/12/22(火)   00:05       重要 深夜
2026/12/22(火)   00:20       遅い
2026/12/28(月)   10:00-11:00 会議
TXT
# With --all-day, today's and those of the days the window reaches, first on their day.
run 2026-12-21 09:50:30 --due --all-day 10 "$work/due.dat"
expect_out 0 "due with the all-day entries" <<'TXT'
2026/12/21(月)               終日
2026/12/21(月)   09:55       朝会
2026/12/21(月)   10:00-11:00 会議
TXT
run 2026-12-21 12:00:00 --agenda --all-day "$work/due.dat"
[[ "$status" == 2 ]] && grep -qF -- "--all-day goes with --due only" "$work/err" || fail "--all-day without --due"
for minutes in 0 10081; do
  run 2026-12-21 12:00:00 --due "$minutes" "$work/due.dat"
  [[ "$status" == 2 ]] && grep -q 'MINUTES' "$work/err" || fail "MINUTES $minutes is not refused"
done
run 2026-12-21 12:00:00 --due 10 "$work/missing.dat"
[[ "$status" == 2 ]] || fail "--due of a missing schedule: exit status $status"
if [[ -n "$sjis_locale" ]]; then
  at 2026-12-21 09:50:00 env LOCPATH="$work" LC_ALL=$sjis_locale "$bin/planedt" --due 6 "$work/due.dat" >"$work/out"
  printf '2026/12/21(月)   09:55       朝会\n' | iconv -f UTF-8 -t CP932 | cmp -s - "$work/out" ||
    fail "--due is not Shift-JIS in a Shift-JIS locale"
fi
LC_ALL=C at 2026-12-21 09:50:00 "$bin/planedt" --due 6 "$work/due.dat" >"$work/out"
printf '2026/12/21(月)   09:55       朝会\n' | cmp -s - "$work/out" || fail "--due is not UTF-8 in the C locale"

# --search: the entry texts only, whole characters only ("A" is the second byte of "ア" and "\"
# that of "ソ" in Shift-JIS), with the numbers of the editor's lines.
sjis >"$work/find.dat" <<'TXT'
mon@10:00,アイス
22:00,no form holds 10
tue,ソフト
wed,Aさん 10時
thu,a\b
TXT
while IFS='|' read -r text lines; do
  run 2026-12-21 08:00:00 --search "$text" "$work/find.dat"
  if [[ -z "$lines" ]]; then
    expect_out 1 "--search '$text'" </dev/null
  else
    printf '%b' "$lines" | expect_out 0 "--search '$text'"
  fi
done <<'CASES'
A|4:wed,Aさん 10時\n
\|5:thu,a\\b\n
ソ|3:tue,ソフト\n
10|2:22:00,no form holds 10\n4:wed,Aさん 10時\n
さん 10|4:wed,Aさん 10時\n
mon|
CASES
run 2026-12-21 08:00:00 --search '' "$work/find.dat"
[[ "$status" == 2 ]] || fail "an empty TEXT: exit status $status"
run 2026-12-21 08:00:00 --search 'x' "$work/missing.dat"
[[ "$status" == 2 ]] || fail "--search of a missing schedule: exit status $status"

exit $((failures > 0))
