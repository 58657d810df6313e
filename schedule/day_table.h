// Day arithmetic on the civil calendar: a date plus some days, weekdays and month lengths, with
// the results the C time functions give for a broken-down date at 00:00:00 without daylight saving.
#pragma once

struct CalendarDate {
  int year = 0;
  int month = 0;     // 1-12
  int day = 0;       // 1-31
  int weekday = 0;   // 0 = Sunday
};

// Year, month and day of the month plus `days` (which may run past the month), normalised.
CalendarDate DatePlusDays(int year, int month, int day, int days);

// 0 = Sunday.
int WeekdayOf(int year, int month, int day);

// 28 to 31; February has 29 days in a year divisible by 4 and not by 100, or by 400.
int DaysInMonth(int year, int month);
