// Day arithmetic: dates carried over month and year ends, leap years and weekdays.
#include "schedule/day_table.h"

#include <gtest/gtest.h>

namespace {

// Checks calendar arithmetic against known dates: adding days, month lengths and weekdays, counted
// from 0 for Sunday. Each sum is checked in year, month, day and weekday, so a carry that lands on
// the right date with a stale weekday still fails.
struct PlusCase {
  int year, month, day, plus;
  CalendarDate expected;
};

// From 25 February 1998, 18 days use up the 3 left in the month and end on 15 March. Adding 0 must
// still fill in the weekday, and -1 must step back over a month start.
TEST(DatePlusDays, CarriesOverMonthsYearsAndLeapDays) {
  const PlusCase cases[] = {
      {1997, 12, 25, 7, {1998, 1, 1, 4}},
      {1998, 1, 25, 6, {1998, 1, 31, 6}},
      {1998, 2, 25, 18, {1998, 3, 15, 0}},
      {2000, 2, 28, 1, {2000, 2, 29, 2}},
      {2100, 2, 28, 1, {2100, 3, 1, 1}},
      {1996, 2, 28, 1, {1996, 2, 29, 4}},
      {2026, 12, 20, 0, {2026, 12, 20, 0}},
      {2026, 12, 31, 18, {2027, 1, 18, 1}},
      {1997, 3, 1, -1, {1997, 2, 28, 5}},
  };
  for (const PlusCase& c : cases) {
    CalendarDate got = DatePlusDays(c.year, c.month, c.day, c.plus);
    EXPECT_EQ(got.year, c.expected.year) << c.year << "-" << c.month << "-" << c.day << " + " << c.plus;
    EXPECT_EQ(got.month, c.expected.month) << c.year << "-" << c.month << "-" << c.day << " + " << c.plus;
    EXPECT_EQ(got.day, c.expected.day) << c.year << "-" << c.month << "-" << c.day << " + " << c.plus;
    EXPECT_EQ(got.weekday, c.expected.weekday) << c.year << "-" << c.month << "-" << c.day << " + " << c.plus;
  }
}

// 2000 and 2100 separate the century rule: divisible by 400 keeps the leap day, by 100 alone loses
// it.
TEST(DaysInMonth, FebruaryOfLeapYears) {
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DaysInMonth(1996, 2), 29);
  EXPECT_EQ(DaysInMonth(1997, 2), 28);
  EXPECT_EQ(DaysInMonth(1997, 9), 30);
  EXPECT_EQ(DaysInMonth(1997, 12), 31);
}

TEST(WeekdayOf, FirstsOfTheCalendarMonths) {
  EXPECT_EQ(WeekdayOf(1997, 9, 1), 1);   // a Monday
  EXPECT_EQ(WeekdayOf(1997, 3, 1), 6);   // a Saturday
  EXPECT_EQ(WeekdayOf(1998, 2, 1), 0);   // a Sunday
  EXPECT_EQ(WeekdayOf(2026, 9, 21), 1);
}

}  // namespace
