// The entry form's value rules: the year's unset stop, months and weekdays going round, days up to
// the month's last day with leap years, hours and minutes with their unset value.
#include "schedule/form_values.h"

#include <gtest/gtest.h>

#include "tests/schedule/date_spec_values.h"

namespace {

// Runs MonthLastDay and StepFormValue over tables of cases and compares the results with values
// written out by hand. A step case copies its before value, steps one item of the copy in place by
// 1 or -1, then compares the copy field by field with after, so a step that also moved another
// item fails too. kNow is handed to each step as the current year, which keeps the results
// independent of the clock.
constexpr int kNow = 1997;
constexpr int kUnset = NO_YEAR;

TEST(FormValues, TheMonthsLastDayCountsLeapYearsAndTheUnsetYear) {
  // February of the unset year gets 29, since the day may fall in a leap year. 2100 divides by 100
  // but not by 400 and has 28 days, while 2000 divides by 400 and has 29. Months 0 and 13, unset
  // and every month, allow the longest length, 31.
  const struct { int year, month, last; } kCases[] = {
      {kUnset, 2, 29}, {2100, 2, 28}, {2000, 2, 29}, {1997, 2, 28}, {2024, 2, 29}, {1997, 4, 30},
      {1997, 1, 31},   {1997, 12, 31}, {1997, 13, 31}, {1997, 0, 31}, {kUnset, 11, 30}};
  for (const auto& c : kCases) EXPECT_EQ(MonthLastDay(SpecOf(c.year, c.month, 0)), c.last) << c.year << "/" << c.month;
}

struct StepCase {
  const char* story;
  int item;
  int step;
  DateSpec before;
  DateSpec after;
};

TEST(FormValues, LeftAndRightStepEachValueThroughItsRange) {
  // SpecOf takes year, month, day, weekday, start hour and minute, then end hour and minute. Unset
  // is 0 for month and day but -1 for weekday and times, where 0 is a real value: Sunday, hour 00,
  // minute 00. The months go round as 0, 1 to 12, 13 and back to 0. Years do not go round: left
  // from 1997 or earlier lands on unset, and only later years count down.
  const StepCase kCases[] = {
      {"right from the unset year gives this year", ITEM_YEAR, 1, SpecOf(kUnset, 0, 0), SpecOf(kNow, 0, 0)},
      {"right again the year after", ITEM_YEAR, 1, SpecOf(kNow, 0, 0), SpecOf(kNow + 1, 0, 0)},
      {"left from this year gives unset", ITEM_YEAR, -1, SpecOf(kNow, 0, 0), SpecOf(kUnset, 0, 0)},
      {"left on unset stays unset", ITEM_YEAR, -1, SpecOf(kUnset, 0, 0), SpecOf(kUnset, 0, 0)},
      {"left from five years back goes straight to unset", ITEM_YEAR, -1, SpecOf(kNow - 5, 0, 0), SpecOf(kUnset, 0, 0)},
      {"left from a coming year counts down", ITEM_YEAR, -1, SpecOf(2003, 0, 0), SpecOf(2002, 0, 0)},
      {"left from last year gives unset", ITEM_YEAR, -1, SpecOf(kNow - 1, 0, 0), SpecOf(kUnset, 0, 0)},
      {"right from last year gives this year", ITEM_YEAR, 1, SpecOf(kNow - 1, 0, 0), SpecOf(kNow, 0, 0)},
      {"month left from -- gives **", ITEM_MONTH, -1, SpecOf(kUnset, 0, 0), SpecOf(kUnset, 13, 0)},
      {"month right from ** gives --", ITEM_MONTH, 1, SpecOf(kUnset, 13, 0), SpecOf(kUnset, 0, 0)},
      {"month right from 12 gives **", ITEM_MONTH, 1, SpecOf(kUnset, 12, 0), SpecOf(kUnset, 13, 0)},
      {"day up to 29 in February of the unset year", ITEM_DAY, 1, SpecOf(kUnset, 2, 28), SpecOf(kUnset, 2, 29)},
      {"then back to --", ITEM_DAY, 1, SpecOf(kUnset, 2, 29), SpecOf(kUnset, 2, 0)},
      {"February 2100 has 28 days", ITEM_DAY, 1, SpecOf(2100, 2, 28), SpecOf(2100, 2, 0)},
      {"February 2000 has 29 days", ITEM_DAY, 1, SpecOf(2000, 2, 28), SpecOf(2000, 2, 29)},
      {"every month runs to 31", ITEM_DAY, 1, SpecOf(kUnset, 13, 30), SpecOf(kUnset, 13, 31)},
      {"an unset month runs to 31", ITEM_DAY, -1, SpecOf(kUnset, 0, 0), SpecOf(kUnset, 0, 31)},
      {"day 31 in April goes left to 30", ITEM_DAY, -1, SpecOf(kNow, 4, 31), SpecOf(kNow, 4, 30)},
      {"day 31 in April goes right to --", ITEM_DAY, 1, SpecOf(kNow, 4, 31), SpecOf(kNow, 4, 0)},
      {"weekday right from sat gives ---", ITEM_WEEKDAY, 1, SpecOf(kUnset, 0, 0, 6), SpecOf(kUnset, 0, 0, -1)},
      {"weekday left from --- gives sat", ITEM_WEEKDAY, -1, SpecOf(kUnset, 0, 0, -1), SpecOf(kUnset, 0, 0, 6)},
      {"start hour right from 23 gives --", ITEM_START_HOUR, 1, SpecOf(kUnset, 0, 0, -1, 23), SpecOf(kUnset, 0, 0)},
      {"start hour left from -- gives 23", ITEM_START_HOUR, -1, SpecOf(kUnset, 0, 0), SpecOf(kUnset, 0, 0, -1, 23)},
      {"start minute right from -- gives 00", ITEM_START_MINUTE, 1, SpecOf(kUnset, 0, 0), SpecOf(kUnset, 0, 0, -1, -1, 0)},
      {"end hour right from -- gives 00", ITEM_END_HOUR, 1, SpecOf(kUnset, 0, 0), SpecOf(kUnset, 0, 0, -1, -1, -1, 0)},
      {"end minute left from -- gives 59", ITEM_END_MINUTE, -1, SpecOf(kUnset, 0, 0), SpecOf(kUnset, 0, 0, -1, -1, -1, -1, 59)},
      {"end minute right from 59 gives --", ITEM_END_MINUTE, 1, SpecOf(kUnset, 0, 0, -1, -1, -1, -1, 59), SpecOf(kUnset, 0, 0)},
      {"the text item has no value to step", ITEM_TEXT, 1, SpecOf(kNow, 3, 5), SpecOf(kNow, 3, 5)},
  };
  for (const StepCase& c : kCases) {
    DateSpec v = c.before;
    StepFormValue(v, c.item, c.step, kNow);
    EXPECT_EQ(v.yearSet, c.after.yearSet) << c.story;
    // When the year is unset, yearSet alone decides, and whatever number is left in year is not
    // compared.
    if (c.after.yearSet) {
      EXPECT_EQ(v.year, c.after.year) << c.story;
    }
    EXPECT_EQ(v.month, c.after.month) << c.story;
    EXPECT_EQ(v.day, c.after.day) << c.story;
    EXPECT_EQ(v.weekday, c.after.weekday) << c.story;
    EXPECT_EQ(v.startHour, c.after.startHour) << c.story;
    EXPECT_EQ(v.startMinute, c.after.startMinute) << c.story;
    EXPECT_EQ(v.endHour, c.after.endHour) << c.story;
    EXPECT_EQ(v.endMinute, c.after.endMinute) << c.story;
  }
}

}  // namespace
