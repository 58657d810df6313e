// Day arithmetic through std::chrono's civil calendar, free of time zones and daylight saving.
#include "schedule/day_table.h"

#include <chrono>

namespace {

std::chrono::sys_days DayNumber(int year, int month, int day) {
  using namespace std::chrono;
  // Day 1 of the month plus the rest, so that a day number past the month's end carries over.
  return sys_days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / 1} +
         days{day - 1};
}

}  // namespace

CalendarDate DatePlusDays(int year, int month, int day, int days) {
  using namespace std::chrono;
  sys_days number = DayNumber(year, month, day) + std::chrono::days{days};
  year_month_day date{number};
  return CalendarDate{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                      static_cast<int>(static_cast<unsigned>(date.day())),
                      static_cast<int>(weekday{number}.c_encoding())};
}

int DaysSinceEpoch(int year, int month, int day) {
  return static_cast<int>(DayNumber(year, month, day).time_since_epoch().count());
}

int WeekdayOf(int year, int month, int day) { return DatePlusDays(year, month, day, 0).weekday; }

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

const char* WeekdayName(int weekday) { return weekday >= 0 && weekday <= 6 ? WEEKDAY_NAMES[weekday] : "---"; }
