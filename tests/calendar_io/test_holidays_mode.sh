#!/bin/bash
# planedt --holidays under a fixed date: a year by the law, this year by default, the years of the
# Cabinet Office's list taken from the launcher's home and the later ones from the law, a list
# that cannot be taken named on standard error, the encoding, the exit statuses.
set -u
bin="$1"
source "$(dirname "$0")/calendar_script.sh"

export QX_HOME="$work/home"
mkdir -p "$QX_HOME"
# run ARGS...: planedt on 2026-12-31; stdout in $work/out, stderr in $work/err, status in $status.
run() {
  at 2026-12-31 08:00:00 "$bin/planedt" "$@" >"$work/out" 2>"$work/err"
  status=$?
}

# The olympic year by the law, with its moved days and a substitute Monday.
run --holidays 2020
expect_out 0 "2020 by the law" <<'TXT'
2020/01/01(水) law  元日
2020/01/13(月) law  成人の日
2020/02/11(火) law  建国記念の日
2020/02/23(日) law  天皇誕生日
2020/02/24(月) law  休日
2020/03/20(金) law  春分の日
2020/04/29(水) law  昭和の日
2020/05/03(日) law  憲法記念日
2020/05/04(月) law  みどりの日
2020/05/05(火) law  こどもの日
2020/05/06(水) law  休日
2020/07/23(木) law  海の日
2020/07/24(金) law  スポーツの日
2020/08/10(月) law  山の日
2020/09/21(月) law  敬老の日
2020/09/22(火) law  秋分の日
2020/11/03(火) law  文化の日
2020/11/23(月) law  勤労感謝の日
TXT
[[ -s "$work/err" ]] && fail "the law alone says something on standard error: $(cat "$work/err")"

# Without YEAR this year; the first of it is enough to tell.
run --holidays
[[ "$status" == 0 && "$(head -1 "$work/out")" == "2026/01/01(木) law  元日" ]] || fail "this year by default: $(head -1 "$work/out")"

# The list, in Shift-JIS with CR LF and a name broken by a stray line end, covers 2019 and 2030;
# 2030 has a day the law does not, and lacks Coming of Age Day. 2031 is the law's.
{
  printf '%s\r\n' '国民の祝日・休日月日,国民の祝日・休日名称' '2019/5/1,休日（祝日扱い）' '2030/1/1,元日' \
    '2030/6/3,新しい' '祝日'
} | iconv -f UTF-8 -t CP932 >"$QX_HOME/syukujitsu.csv"
run --holidays 2030
expect_out 0 "a year of the list" <<'TXT'
2030/01/01(火) file 元日
2030/06/03(月) file 新しい祝日
TXT
run --holidays 2031
[[ "$status" == 0 && "$(head -2 "$work/out" | tail -1)" == "2031/01/13(月) law  成人の日" ]] ||
  fail "a year after the list is not the law's: $(head -2 "$work/out")"
[[ -s "$work/err" ]] && fail "a good list says something on standard error: $(cat "$work/err")"

# In a Shift-JIS locale the lines are Shift-JIS.
if localedef -c -i ja_JP -f SHIFT_JIS "$work/ja_JP.SJIS" >/dev/null 2>&1 || [[ -d "$work/ja_JP.SJIS" ]]; then
  at 2026-12-31 08:00:00 env LOCPATH="$work" LC_ALL=ja_JP.SJIS "$bin/planedt" --holidays 2030 >"$work/out"
  printf '2030/01/01(火) file 元日\n2030/06/03(月) file 新しい祝日\n' | iconv -f UTF-8 -t CP932 | cmp -s - "$work/out" ||
    fail "the holidays are not Shift-JIS in a Shift-JIS locale"
else
  echo "note: no Shift-JIS locale can be made here (Debian locales); its listing is not checked"
fi

# The agenda and --due mark the days off as the calendar shows them: a list that covers 2027 with
# one day only takes New Year's Day away and makes 4 January a holiday.
printf '%s\r\n' '国民の祝日・休日月日,国民の祝日・休日名称' '2027/1/4,休日' | iconv -f UTF-8 -t CP932 >"$QX_HOME/syukujitsu.csv"
printf '**/01,月初め\r\n**/04@09:00,四日\r\n' | iconv -f UTF-8 -t CP932 >"$work/yotei.dat"
run --agenda 5 "$work/yotei.dat"
expect_out 0 "the agenda's marks from the list" <<'TXT'
2027/01/01(金)               月初め
2027/01/04(月)祝 09:00       四日
TXT
run --due --all-day 5760 "$work/yotei.dat"
expect_out 0 "--due's marks from the list" <<'TXT'
2027/01/01(金)               月初め
TXT
at 2027-01-03 08:00:00 "$bin/planedt" --due 1800 "$work/yotei.dat" >"$work/out" 2>"$work/err"
status=$?
expect_out 0 "--due's marks from the list" <<'TXT'
2027/01/04(月)祝 09:00       四日
TXT

# A list of another form, and one that cannot be read, are named on standard error; the law decides.
printf 'date,name\r\n2030/6/3,x\r\n' >"$QX_HOME/syukujitsu.csv"
run --holidays 2030
[[ "$status" == 0 && "$(head -1 "$work/out")" == "2030/01/01(火) law  元日" ]] || fail "another form: the law does not decide"
grep -qF "planedt: $QX_HOME/syukujitsu.csv is not the Cabinet Office's list of holidays; the holidays are the law's" "$work/err" ||
  fail "another form is not named: $(cat "$work/err")"
[[ "$(wc -l <"$work/err")" == 1 ]] || fail "another form is told more than once"
rm "$QX_HOME/syukujitsu.csv"
mkdir "$QX_HOME/syukujitsu.csv"
run --holidays 2030
[[ "$status" == 0 && "$(head -1 "$work/out")" == "2030/01/01(火) law  元日" ]] || fail "unreadable: the law does not decide"
grep -qF "planedt: cannot read $QX_HOME/syukujitsu.csv; the holidays are the law's" "$work/err" ||
  fail "an unreadable list is not named: $(cat "$work/err")"
rmdir "$QX_HOME/syukujitsu.csv"

# Before the law there are none; a YEAR of no number, and two operands, are refused.
run --holidays 1947
expect_out 1 "before the law" </dev/null
for bad in 0 12345 2026x ""; do
  run --holidays "$bad"
  [[ "$status" == 2 ]] && grep -q 'YEAR' "$work/err" || fail "YEAR '$bad' is not refused"
done
run --holidays 2026 2027
[[ "$status" == 2 ]] || fail "two years are not refused"
run --holidays --help
grep -qF "  planedt --holidays [YEAR]" "$work/out" || fail "--help does not tell of planedt --holidays [YEAR]"

[[ $failures == 0 ]] && echo "ok"
exit $((failures > 0))
