// A day of the civil calendar with its weekday: the date part of what the clock reads, and what
// the schedule's day arithmetic works on.
#pragma once

struct CalendarDate {
  int year = 0;
  int month = 0;     // 1-12
  int day = 0;       // 1-31
  int weekday = 0;   // 0 = Sunday
};

// A date as one number that orders as the dates do (yyyymmdd).
constexpr int DateKey(int year, int month, int day) { return year * 10000 + month * 100 + day; }
constexpr int DateKey(const CalendarDate& date) { return DateKey(date.year, date.month, date.day); }
