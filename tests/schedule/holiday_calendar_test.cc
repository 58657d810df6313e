// The list decides the years it covers, the law every other year.
#include "schedule/holiday_calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/sjis.h"

namespace {

// A list of 2030 as a later law might make it: 1 January, a new day in June, no Coming of Age Day;
// given out of order.
HolidayCalendar CalendarWithA2030List() {
  return HolidayCalendar({{2030, 6, 3, SJ("新しい祝日")}, {2030, 1, 1, SJ("元日")}});
}

TEST(HolidayCalendar, TheListDecidesItsYearsAndTheLawTheOthers) {
  HolidayCalendar calendar = CalendarWithA2030List();
  EXPECT_TRUE(calendar.IsHoliday(2030, 6, 3));
  EXPECT_TRUE(calendar.IsHoliday(2030, 1, 1));
  EXPECT_FALSE(calendar.IsHoliday(2030, 1, 14));   // the law's Coming of Age Day, not on the list
  EXPECT_FALSE(calendar.IsHoliday(2030, 2, 11));
  EXPECT_TRUE(calendar.IsHoliday(2031, 1, 13));
  EXPECT_FALSE(calendar.IsHoliday(2031, 6, 3));
  EXPECT_TRUE(calendar.IsHoliday(2029, 2, 12));    // a substitute Monday by the law
  EXPECT_EQ(calendar.SourceOf(2030), HolidaySource::LIST_FILE);
  EXPECT_EQ(calendar.SourceOf(2031), HolidaySource::LAW);
}

TEST(HolidayCalendar, AYearOfTheListIsItsDaysInDateOrderAndAnotherTheLaws) {
  HolidayCalendar calendar = CalendarWithA2030List();
  std::vector<NamedHoliday> listed = calendar.HolidaysOf(2030);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].month, 1);
  EXPECT_EQ(SjisToUtf8(listed[1].name), "新しい祝日");
  EXPECT_EQ(calendar.HolidaysOf(2031).size(), LawHolidaysOf(2031).size());
  EXPECT_EQ(HolidayCalendar().HolidaysOf(2030).size(), LawHolidaysOf(2030).size());
  EXPECT_TRUE(HolidayCalendar().IsHoliday(2030, 1, 14));
}

}  // namespace
