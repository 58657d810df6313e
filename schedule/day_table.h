// Day arithmetic on the civil calendar: a date plus some days, weekdays, their names and month
// lengths, with the results the C time functions give for a broken-down date at 00:00:00 without
// daylight saving.
#pragma once
#include "machine/calendar_date.h"

// Year, month and day of the month plus `days` (which may run past the month), normalised.
CalendarDate DatePlusDays(int year, int month, int day, int days);

// Days from 1970-01-01 to the date (negative before it), to count across months and years.
int DaysSinceEpoch(int year, int month, int day);

// 0 = Sunday.
int WeekdayOf(int year, int month, int day);

// A year divisible by 4 and not by 100, or by 400 (any year, also past the civil calendar's range).
constexpr bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// 28 to 31 for a month 1-12; February has 29 days in a leap year.
int DaysInMonth(int year, int month);

// The weekdays' names as the schedule lines and the clock write them, 0 = Sunday.
inline constexpr const char* WEEKDAY_NAMES[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// "sun" to "sat" for 0 to 6, "---" for any other value.
const char* WeekdayName(int weekday);
