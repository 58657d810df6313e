// The holidays of Japan by the Act on National Holidays, from its start on 1948-07-20 to 2099.
#pragma once

// A national holiday (a day named by the law or by a special law for one year).
bool IsNationalHoliday(int year, int month, int day);
// Any day off by the law: a national holiday, a substitute holiday or a citizens' holiday.
bool IsJapaneseHoliday(int year, int month, int day);
