// The holiday rules of Japan as one table of named days with the years each rule held, plus the
// substitute and citizens' holiday rules that are derived from those days.
#include "schedule/japan_holidays.h"

#include <cmath>

#include "schedule/day_table.h"

namespace {

enum DayRule { FIXED_DAY, NTH_MONDAY, VERNAL_EQUINOX, AUTUMNAL_EQUINOX };

struct HolidayRow {
  int fromYear;
  int toYear;
  int month;
  DayRule rule;
  int value;   // the day of the month, or which Monday
};

constexpr int LAST_YEAR = 2099;   // the equinox formulas hold to 2099

// Act on National Holidays (Law No. 178 of 1948) and its amendments; the one-year rows are the
// special laws for one occasion and the moves for the Tokyo Olympics.
constexpr HolidayRow kHolidays[] = {
    {1948, LAST_YEAR, 1, FIXED_DAY, 1},           // New Year's Day
    {1948, 1999, 1, FIXED_DAY, 15},               // Coming of Age Day
    {2000, LAST_YEAR, 1, NTH_MONDAY, 2},          //   on a Monday since the 1998 amendment
    {1967, LAST_YEAR, 2, FIXED_DAY, 11},          // National Foundation Day (1966 amendment)
    {2020, LAST_YEAR, 2, FIXED_DAY, 23},          // The Emperor's Birthday since 2019
    {1989, 1989, 2, FIXED_DAY, 24},               // Funeral of Emperor Showa
    {1948, LAST_YEAR, 3, VERNAL_EQUINOX, 0},      // Vernal Equinox Day
    {1959, 1959, 4, FIXED_DAY, 10},               // Wedding of Crown Prince Akihito
    {1948, LAST_YEAR, 4, FIXED_DAY, 29},          // Emperor's Birthday, Greenery Day 1989, Showa Day 2007
    {1948, LAST_YEAR, 5, FIXED_DAY, 3},           // Constitution Memorial Day
    {2007, LAST_YEAR, 5, FIXED_DAY, 4},           // Greenery Day (2005 amendment)
    {1948, LAST_YEAR, 5, FIXED_DAY, 5},           // Children's Day
    {2019, 2019, 5, FIXED_DAY, 1},                // Enthronement of the Emperor
    {1993, 1993, 6, FIXED_DAY, 9},                // Wedding of Crown Prince Naruhito
    {1996, 2002, 7, FIXED_DAY, 20},               // Marine Day (1995 amendment)
    {2003, 2019, 7, NTH_MONDAY, 3},               //   on a Monday since the 2001 amendment
    {2020, 2020, 7, FIXED_DAY, 23},               //   moved for the Olympics
    {2021, 2021, 7, FIXED_DAY, 22},               //   moved for the Olympics
    {2022, LAST_YEAR, 7, NTH_MONDAY, 3},
    {2020, 2020, 7, FIXED_DAY, 24},               // Sports Day, moved for the Olympics
    {2021, 2021, 7, FIXED_DAY, 23},               // Sports Day, moved for the Olympics
    {2016, 2019, 8, FIXED_DAY, 11},               // Mountain Day (2014 amendment)
    {2020, 2020, 8, FIXED_DAY, 10},               //   moved for the Olympics
    {2021, 2021, 8, FIXED_DAY, 8},                //   moved for the Olympics
    {2022, LAST_YEAR, 8, FIXED_DAY, 11},
    {1966, 2002, 9, FIXED_DAY, 15},               // Respect for the Aged Day (1966 amendment)
    {2003, LAST_YEAR, 9, NTH_MONDAY, 3},          //   on a Monday since the 2001 amendment
    {1948, LAST_YEAR, 9, AUTUMNAL_EQUINOX, 0},    // Autumnal Equinox Day
    {1966, 1999, 10, FIXED_DAY, 10},              // Health and Sports Day (1966 amendment)
    {2000, 2019, 10, NTH_MONDAY, 2},              //   on a Monday since the 1998 amendment
    {2022, LAST_YEAR, 10, NTH_MONDAY, 2},         // Sports Day (its 2020 and 2021 days were moved)
    {2019, 2019, 10, FIXED_DAY, 22},              // Enthronement ceremony
    {1948, LAST_YEAR, 11, FIXED_DAY, 3},          // Culture Day
    {1990, 1990, 11, FIXED_DAY, 12},              // Enthronement ceremony
    {1948, LAST_YEAR, 11, FIXED_DAY, 23},         // Labour Thanksgiving Day
    {1989, 2018, 12, FIXED_DAY, 23},              // The Emperor's Birthday 1989-2018
};

// Dates as one comparable number.
constexpr int DateKey(int year, int month, int day) { return year * 10000 + month * 100 + day; }

constexpr int LAW_START = DateKey(1948, 7, 20);
constexpr int SUBSTITUTE_START = DateKey(1973, 4, 12);   // 1973 amendment
constexpr int CITIZENS_START = DateKey(1985, 12, 27);    // 1985 amendment
constexpr int RULES_OF_2007 = DateKey(2007, 1, 1);       // 2005 amendment, in force 2007

// The equinox days by the approximation of the National Astronomical Observatory, in which the
// year terms are integer divisions truncating toward zero.
int EquinoxDay(int year, bool autumnal) {
  double base;
  int leapTerm;
  if (year >= 1980) {
    base = autumnal ? 23.2488 : 20.8431;
    leapTerm = (year - 1980) / 4;
  } else {
    base = autumnal ? 23.2588 : 20.8357;
    leapTerm = (year - 1983) / 4;
  }
  return static_cast<int>(std::floor(base + 0.242194 * (year - 1980) - leapTerm));
}

int NthMonday(int year, int month, int n) {
  int firstWeekday = WeekdayOf(year, month, 1);
  return 1 + (8 - firstWeekday) % 7 + 7 * (n - 1);
}

int RowDay(const HolidayRow& row, int year) {
  switch (row.rule) {
    case FIXED_DAY: return row.value;
    case NTH_MONDAY: return NthMonday(year, row.month, row.value);
    case VERNAL_EQUINOX: return EquinoxDay(year, false);
    case AUTUMNAL_EQUINOX: return EquinoxDay(year, true);
  }
  return 0;
}

bool NationalOn(const CalendarDate& date) { return ::IsNationalHoliday(date.year, date.month, date.day); }

// A Sunday national holiday gives the day off to the Monday after it until 2006, and from 2007 to
// the first following day that is no national holiday.
bool IsSubstituteHoliday(const CalendarDate& date) {
  int key = DateKey(date.year, date.month, date.day);
  if (key < SUBSTITUTE_START || NationalOn(date)) return false;
  for (int back = 1;; back++) {
    CalendarDate before = DatePlusDays(date.year, date.month, date.day, -back);
    if (!NationalOn(before)) return false;
    if (before.weekday == 0) return true;
    if (key < RULES_OF_2007) return false;
  }
}

// A day between two national holidays is a day off; before 2007 not when it is a Sunday.
bool IsCitizensHoliday(const CalendarDate& date) {
  int key = DateKey(date.year, date.month, date.day);
  if (key < CITIZENS_START || NationalOn(date)) return false;
  if (key < RULES_OF_2007 && date.weekday == 0) return false;
  return NationalOn(DatePlusDays(date.year, date.month, date.day, -1)) &&
         NationalOn(DatePlusDays(date.year, date.month, date.day, 1));
}

}  // namespace

bool IsNationalHoliday(int year, int month, int day) {
  if (DateKey(year, month, day) < LAW_START || year > LAST_YEAR) return false;
  for (const HolidayRow& row : kHolidays) {
    if (row.month == month && year >= row.fromYear && year <= row.toYear && RowDay(row, year) == day) {
      return true;
    }
  }
  return false;
}

bool IsJapaneseHoliday(int year, int month, int day) {
  CalendarDate date = DatePlusDays(year, month, day, 0);
  return NationalOn(date) || IsSubstituteHoliday(date) || IsCitizensHoliday(date);
}
