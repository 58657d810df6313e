// The holiday rules of Japan as one table of named days with the years each rule held, plus the
// substitute and citizens' holiday rules that are derived from those days; the rules in force
// hold in every year to come.
#include "schedule/japan_holidays.h"

#include <climits>

#include "machine/calendar_date.h"
#include "machine/sjis.h"
#include "schedule/day_table.h"
#include "schedule/equinox.h"

namespace {

enum DayRule { FIXED_DAY, NTH_MONDAY, VERNAL_EQUINOX, AUTUMNAL_EQUINOX };

struct HolidayRow {
  int fromYear;
  int toYear;
  int month;
  DayRule rule;
  int value;          // the day of the month, or which Monday
  const char* name;   // UTF-8, as the Cabinet Office's list names the day
};

constexpr int IN_FORCE = INT_MAX;   // the last year of a rule still in force

// Act on National Holidays (Law No. 178 of 1948) and its amendments; the one-year rows are the
// special laws for one occasion and the moves for the Tokyo Olympics.
constexpr HolidayRow kHolidays[] = {
    {1948, IN_FORCE, 1, FIXED_DAY, 1, "元日"},
    {1948, 1999, 1, FIXED_DAY, 15, "成人の日"},
    {2000, IN_FORCE, 1, NTH_MONDAY, 2, "成人の日"},            // on a Monday since the 1998 amendment
    {1967, IN_FORCE, 2, FIXED_DAY, 11, "建国記念の日"},        // 1966 amendment
    {2020, IN_FORCE, 2, FIXED_DAY, 23, "天皇誕生日"},          // since 2019
    {1989, 1989, 2, FIXED_DAY, 24, "大喪の礼"},                 // funeral of Emperor Showa
    {1948, IN_FORCE, 3, VERNAL_EQUINOX, 0, "春分の日"},
    {1959, 1959, 4, FIXED_DAY, 10, "結婚の儀"},                 // wedding of Crown Prince Akihito
    {1948, 1988, 4, FIXED_DAY, 29, "天皇誕生日"},
    {1989, 2006, 4, FIXED_DAY, 29, "みどりの日"},
    {2007, IN_FORCE, 4, FIXED_DAY, 29, "昭和の日"},            // 2005 amendment
    {1948, IN_FORCE, 5, FIXED_DAY, 3, "憲法記念日"},
    {2007, IN_FORCE, 5, FIXED_DAY, 4, "みどりの日"},           // 2005 amendment
    {1948, IN_FORCE, 5, FIXED_DAY, 5, "こどもの日"},
    {2019, 2019, 5, FIXED_DAY, 1, "休日（祝日扱い）"},          // enthronement of the Emperor
    {1993, 1993, 6, FIXED_DAY, 9, "結婚の儀"},                  // wedding of Crown Prince Naruhito
    {1996, 2002, 7, FIXED_DAY, 20, "海の日"},                   // 1995 amendment
    {2003, 2019, 7, NTH_MONDAY, 3, "海の日"},                   // on a Monday since the 2001 amendment
    {2020, 2020, 7, FIXED_DAY, 23, "海の日"},                   // moved for the Olympics
    {2021, 2021, 7, FIXED_DAY, 22, "海の日"},                   // moved for the Olympics
    {2022, IN_FORCE, 7, NTH_MONDAY, 3, "海の日"},
    {2020, 2020, 7, FIXED_DAY, 24, "スポーツの日"},             // moved for the Olympics
    {2021, 2021, 7, FIXED_DAY, 23, "スポーツの日"},             // moved for the Olympics
    {2016, 2019, 8, FIXED_DAY, 11, "山の日"},                   // 2014 amendment
    {2020, 2020, 8, FIXED_DAY, 10, "山の日"},                   // moved for the Olympics
    {2021, 2021, 8, FIXED_DAY, 8, "山の日"},                    // moved for the Olympics
    {2022, IN_FORCE, 8, FIXED_DAY, 11, "山の日"},
    {1966, 2002, 9, FIXED_DAY, 15, "敬老の日"},                 // 1966 amendment
    {2003, IN_FORCE, 9, NTH_MONDAY, 3, "敬老の日"},            // on a Monday since the 2001 amendment
    {1948, IN_FORCE, 9, AUTUMNAL_EQUINOX, 0, "秋分の日"},
    {1966, 1999, 10, FIXED_DAY, 10, "体育の日"},                // 1966 amendment
    {2000, 2019, 10, NTH_MONDAY, 2, "体育の日"},                // on a Monday since the 1998 amendment
    {2022, IN_FORCE, 10, NTH_MONDAY, 2, "スポーツの日"},       // renamed 2020; its 2020 and 2021 days were moved
    {2019, 2019, 10, FIXED_DAY, 22, "休日（祝日扱い）"},        // enthronement ceremony
    {1948, IN_FORCE, 11, FIXED_DAY, 3, "文化の日"},
    {1990, 1990, 11, FIXED_DAY, 12, "即位礼正殿の儀"},          // enthronement ceremony
    {1948, IN_FORCE, 11, FIXED_DAY, 23, "勤労感謝の日"},
    {1989, 2018, 12, FIXED_DAY, 23, "天皇誕生日"},              // 1989-2018
};

// Dates as one comparable number.

constexpr int LAW_START = DateKey(1948, 7, 20);
constexpr int SUBSTITUTE_START = DateKey(1973, 4, 12);   // 1973 amendment
constexpr int CITIZENS_START = DateKey(1985, 12, 27);    // 1985 amendment
constexpr int RULES_OF_2007 = DateKey(2007, 1, 1);       // 2005 amendment, in force 2007

int NthMonday(int year, int month, int n) {
  int firstWeekday = WeekdayOf(year, month, 1);
  return 1 + (8 - firstWeekday) % 7 + 7 * (n - 1);
}

int RowDay(const HolidayRow& row, int year) {
  switch (row.rule) {
    case FIXED_DAY: return row.value;
    case NTH_MONDAY: return NthMonday(year, row.month, row.value);
    case VERNAL_EQUINOX: return EquinoxDay(year, Equinox::MARCH);
    case AUTUMNAL_EQUINOX: return EquinoxDay(year, Equinox::SEPTEMBER);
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

// The law's row that names the day, or nullptr.
const HolidayRow* NationalRowOn(int year, int month, int day) {
  if (DateKey(year, month, day) < LAW_START) return nullptr;
  for (const HolidayRow& row : kHolidays) {
    if (row.month == month && year >= row.fromYear && year <= row.toYear && RowDay(row, year) == day) return &row;
  }
  return nullptr;
}

}  // namespace

bool IsNationalHoliday(int year, int month, int day) { return NationalRowOn(year, month, day) != nullptr; }

bool IsJapaneseHoliday(int year, int month, int day) {
  CalendarDate date = DatePlusDays(year, month, day, 0);
  return NationalOn(date) || IsSubstituteHoliday(date) || IsCitizensHoliday(date);
}

std::vector<NamedHoliday> LawHolidaysOf(int year) {
  std::vector<NamedHoliday> holidays;
  for (int month = 1; month <= 12; month++) {
    for (int day = 1; day <= DaysInMonth(year, month); day++) {
      if (!IsJapaneseHoliday(year, month, day)) continue;
      const HolidayRow* row = NationalRowOn(year, month, day);
      holidays.push_back({month, day, SJ(row != nullptr ? row->name : "休日")});
    }
  }
  return holidays;
}
