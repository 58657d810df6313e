#!/bin/bash
# The schedule through two real calendar programs and back: planedt's export imported into
# calcurse and into khal, their agendas of 40 days against planedt's own, and their exports
# imported back into a new schedule, which must hold the same entries. Each program that is
# missing is skipped with a message; with neither, the whole test is (exit 77).
set -u
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/fixed_clock.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TZ=Asia/Tokyo LC_ALL=C.UTF-8 HOME="$work"
failures=0
ran=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
today=2026-12-20
planedt() { at "$today" 08:00:00 "$bin/planedt" "$@"; }

# Every line form, an important entry, a duplicate line, an end past midnight, text with a comma.
iconv -f UTF-8 -t CP932 <<'TXT' | sed 's/$/\r/' >"$work/yotei.dat"
#2026/12/24@10:00-11:30,会議、資料あり, 第2会議室
2027/01/05@09:15,初出勤
2026/12/31,大晦日
12/25,クリスマス
**/25@09:00,給料日
01/14@19:00-21:00,成人の日の集まり
mon,燃えるごみ
#sun@07:00,朝市
fri@18:00-20:00,練習; 体育館
2026/**/15,月半ば
02/29,閏日
thu@22:00-01:00,夜勤
2026/12/28,一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二
mon,燃えるごみ
TXT
planedt --export-ics "$work/yotei.dat" >"$work/export.ics" 2>"$work/export.err" || fail "the export failed"

# planedt's agenda as "DATE TIMES TEXT" lines, sorted: the weekday, holiday and importance marks
# off, "-" for no time.
planedt --agenda 40 "$work/yotei.dat" | sed -E 's/^([0-9/]{10})\([^)]*\)(祝|  ) +/\1 /; s/ 重要 / /' |
  awk '{ if ($2 !~ /^[0-9]/) $0 = $1 " - " substr($0, index($0, $2)); $1 = $1; print }' | LC_ALL=C sort >"$work/ours.agenda"
[[ -s "$work/ours.agenda" ]] || fail "planedt's agenda is empty"

# The schedule's lines that the export gives, without line ends and duplicates, sorted: the full
# date with "**" falls on no day, and the export names it and leaves it out.
lines_of() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r' | grep -v '^$' | LC_ALL=C sort -u; }
sed -n 's/^planedt: [^ ]*:[0-9]*: \(.*\) falls on no day and was left out$/\1/p' "$work/export.err" >"$work/dayless"
[[ "$(cat "$work/dayless")" == "2026/**/15,月半ば" ]] || fail "the export does not name the line on no day: $(cat "$work/export.err")"
lines_of "$work/yotei.dat" | grep -vxF -f "$work/dayless" >"$work/ours.lines"

# compare WHAT EXPECTED ACTUAL
compare() {
  if ! diff -u "$2" "$3" >"$work/diff"; then
    fail "$1"
    cat "$work/diff"
  fi
}

if command -v calcurse >/dev/null; then
  ran=$((ran + 1))
  mkdir -p "$work/calcurse"
  calcurse -D "$work/calcurse" -i "$work/export.ics" >/dev/null 2>"$work/err" || fail "calcurse cannot import the export: $(cat "$work/err")"
  # calcurse lists a day under its date, an appointment past midnight also on the next day (from
  # its own start: only the day it starts counts here), and gives one without an end its start as
  # its end.
  calcurse -D "$work/calcurse" -Q --from 12/20/2026 --days 40 \
    --format-apt '%(start:%Y/%m/%d) %(start:%H:%M)-%(end:%H:%M) %m\n' \
    --format-recur-apt '%(start:%Y/%m/%d) %(start:%H:%M)-%(end:%H:%M) %m\n' \
    --format-event 'DAY - %m\n' --format-recur-event 'DAY - %m\n' |
    awk '/^[0-9][0-9]\/[0-9][0-9]\/[0-9][0-9]:$/ { date = "20" substr($0, 7, 2) "/" substr($0, 1, 5); next }
         /^$/ { next }
         { if ($1 == "DAY") $1 = date; if ($1 != date) next
           if ($2 ~ /:/) { split($2, t, "-"); if (t[1] == t[2]) $2 = t[1] } print }' | LC_ALL=C sort >"$work/calcurse.agenda"
  compare "calcurse's agenda differs from planedt's" "$work/ours.agenda" "$work/calcurse.agenda"
  # Back: calcurse keeps no priority, so the "#" marks are not expected back.
  calcurse -D "$work/calcurse" -x >"$work/calcurse.ics" 2>/dev/null || fail "calcurse cannot export"
  planedt --import-ics "$work/calcurse.ics" "$work/from-calcurse.dat" >/dev/null 2>"$work/err" ||
    fail "calcurse's export cannot be imported: $(cat "$work/err")"
  [[ -s "$work/err" ]] && fail "calcurse's export imported with notes: $(cat "$work/err")"
  sed 's/^#//' "$work/ours.lines" | LC_ALL=C sort -u >"$work/expected"
  lines_of "$work/from-calcurse.dat" >"$work/actual"
  compare "the schedule back from calcurse differs" "$work/expected" "$work/actual"
else
  echo "SKIP: calcurse (Debian calcurse) is not installed; the round trip through it is not checked"
fi

if command -v khal >/dev/null; then
  ran=$((ran + 1))
  mkdir -p "$work/khal/home"
  cat >"$work/khal/config" <<CONF
[calendars]
[[home]]
path = $work/khal/home
[locale]
timeformat = %H:%M
dateformat = %Y/%m/%d
longdateformat = %Y/%m/%d
datetimeformat = %Y/%m/%d %H:%M
longdatetimeformat = %Y/%m/%d %H:%M
local_timezone = Asia/Tokyo
default_timezone = Asia/Tokyo
[sqlite]
path = $work/khal/khal.db
CONF
  khal -c "$work/khal/config" import --batch -a home "$work/export.ics" >/dev/null 2>"$work/err" ||
    fail "khal cannot import the export: $(cat "$work/err")"
  # khal lists an event on every day it touches: only the day it starts counts here.
  khal -c "$work/khal/config" list --format "{start-date} {start-time}-{end-time} {title}" --day-format "DAY {date}" \
    2026/12/20 40d 2>/dev/null | sed -E 's/^([0-9/]{10}) -( |$)/\1 - /' |
    awk '$1 == "DAY" { date = $2; next } $1 == date { print }' | LC_ALL=C sort >"$work/khal.agenda"
  # khal gives an event without an end one hour.
  awk '$2 ~ /^[0-9][0-9]:[0-9][0-9]$/ { split($2, t, ":"); $2 = sprintf("%s-%02d:%s", $2, (t[1] + 1) % 24, t[2]) } { print }' \
    "$work/ours.agenda" | LC_ALL=C sort >"$work/expected"
  compare "khal's agenda differs from planedt's" "$work/expected" "$work/khal.agenda"
  # Back: khal keeps one file for each event; together they are a stream of calendars.
  cat "$work/khal/home/"*.ics >"$work/khal.ics"
  planedt --import-ics "$work/khal.ics" "$work/from-khal.dat" >/dev/null 2>"$work/err" ||
    fail "khal's files cannot be imported: $(cat "$work/err")"
  [[ -s "$work/err" ]] && fail "khal's files imported with notes: $(cat "$work/err")"
  sed -E 's/@([0-9][0-9]):([0-9][0-9]),/@\1:\2-HOUR\1:\2,/' "$work/ours.lines" |
    awk '{ if (match($0, /HOUR[0-9][0-9]/)) { h = substr($0, RSTART + 4, 2) + 1; $0 = substr($0, 1, RSTART - 1) sprintf("%02d", h % 24) substr($0, RSTART + 6) } print }' |
    LC_ALL=C sort -u >"$work/expected"
  lines_of "$work/from-khal.dat" >"$work/actual"
  compare "the schedule back from khal differs" "$work/expected" "$work/actual"
else
  echo "SKIP: khal (Debian khal) is not installed; the round trip through it is not checked"
fi

if [[ $ran == 0 ]]; then
  echo "SKIP: neither calcurse nor khal is installed"
  exit 77
fi
exit $((failures > 0))
