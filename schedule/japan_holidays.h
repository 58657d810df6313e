// The holidays of Japan by the Act on National Holidays, from its start on 1948-07-20, in every
// later year.
#pragma once
#include <string>
#include <vector>

// A day off of a year, named as the Cabinet Office's list names it (Shift-JIS); a substitute or
// citizens' holiday is named 休日.
struct NamedHoliday {
  int month = 0;
  int day = 0;
  std::string name;
};

// A national holiday (a day named by the law or by a special law for one year).
bool IsNationalHoliday(int year, int month, int day);
// Any day off by the law: a national holiday, a substitute holiday or a citizens' holiday.
bool IsJapaneseHoliday(int year, int month, int day);
// Every day off of `year` by the law, in date order; none before 1948-07-20.
std::vector<NamedHoliday> LawHolidaysOf(int year);
