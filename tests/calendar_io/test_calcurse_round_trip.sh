#!/bin/bash
# The schedule's own export through calcurse, which keeps no UID and no priority, imported back
# into the same schedule: every event is the line it came from, so nothing is added, also for the
# "#" entries, a text past the form's 64 bytes and blanks in front of a text; a line that falls on
# no day is not exported at all. Skipped (exit 77) without calcurse.
set -u
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/fixed_clock.sh"
if ! command -v calcurse >/dev/null; then
  echo "SKIP: calcurse (Debian calcurse) is not installed; the round trip through it is not checked"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TZ=Asia/Tokyo LC_ALL=C.UTF-8 HOME="$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
planedt() { at 2027-01-04 08:00:00 "$bin/planedt" "$@"; }

# 28 entries: four "#" ones, a text of 70 bytes, blanks in front of a text, a repeated line, an
# end past midnight, and 2027/13/01, which falls on no day.
iconv -f UTF-8 -t CP932 <<'TXT' | sed 's/$/\r/' >"$work/yotei.dat"
#2027/01/05@10:00-11:30,会議、資料あり
2027/01/06@09:15,初出勤
2027/01/15@08:00,  先頭に空白
2027/12/31,大晦日
12/25,クリスマス
#12/24@18:00-22:00,イブ
**/25@09:00,給料日
**/31,月末
01/14@19:00-21:00,集まり
mon,燃えるごみ
#sun@07:00,朝市
fri@18:00-20:00,練習; 体育館
thu@22:00-01:00,夜勤
02/29,閏日
2027/13/01,十三月
2027/01/20,一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五
#2027/02/03@12:00,昼食会
wed@12:00-13:00,ランチ
2027/03/01,月初め
03/03,ひな祭り
tue,資源ごみ
2027/01/08@07:30-08:00,朝の散歩
**/10,家賃
sat@10:00,図書館
2027/04/01@09:00-17:00,入社式
05/05@10:00,こどもの日
mon,燃えるごみ
2027/01/09,句読点, コンマ入り
TXT
[[ "$(grep -c . "$work/yotei.dat")" == 28 ]] || fail "the fixture has not 28 lines"
cp "$work/yotei.dat" "$work/before.dat"

planedt --export-ics "$work/yotei.dat" >"$work/export.ics" 2>"$work/export.err" || fail "the export failed"
grep -q '^planedt: .*yotei.dat:15: 2027/13/01,十三月 falls on no day and was left out$' "$work/export.err" ||
  fail "the line on no day is not named: $(cat "$work/export.err")"
exported="$(grep -c '^BEGIN:VEVENT' "$work/export.ics")"
[[ "$exported" == 27 ]] || fail "the export holds $exported events, not 27"

mkdir -p "$work/calcurse"
calcurse -D "$work/calcurse" -i "$work/export.ics" >/dev/null 2>"$work/err" || fail "calcurse cannot import the export: $(cat "$work/err")"
calcurse -D "$work/calcurse" -x >"$work/calcurse.ics" 2>/dev/null || fail "calcurse cannot export"
back="$(grep -c '^BEGIN:VEVENT' "$work/calcurse.ics")"
[[ "$back" == 27 ]] || fail "calcurse gives back $back events, not 27"
grep -q '^UID:' "$work/calcurse.ics" && fail "calcurse kept a UID: this round trip does not test what it says"

planedt --import-ics "$work/calcurse.ics" "$work/yotei.dat" >"$work/out" 2>"$work/err" ||
  fail "calcurse's export cannot be imported: $(cat "$work/err")"
echo "calcurse round trip: $(grep -c . "$work/before.dat") entries, $exported exported, $back back from calcurse; $(cat "$work/out")"
if ! cmp -s "$work/before.dat" "$work/yotei.dat"; then
  fail "the import of calcurse's export changed the schedule:"
  diff <(iconv -f CP932 -t UTF-8 "$work/before.dat") <(iconv -f CP932 -t UTF-8 "$work/yotei.dat")
fi
grep -q "^planedt: 0 entries added to .*, $back already there$" "$work/out" ||
  fail "the import does not find every event there: $(cat "$work/out" "$work/err")"
exit $((failures > 0))
