// The holidays of Japan: every day off of one year, and the days the law and its changes decide.
#include "schedule/japan_holidays.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Checks the Japanese holiday rule two ways: one whole year compared as a complete list, and
// single dates chosen around changes in the rules. The full list catches days wrongly added as
// well as days missed.
struct Date {
  int year, month, day;
};

// 6 May is off because 3 May is a Sunday and the next two days are holidays already; 22 September
// is off because it lies between two holidays.
TEST(JapaneseHolidays, AllOf2026) {
  const std::vector<std::pair<int, int>> holidays = {
      {1, 1}, {1, 12}, {2, 11}, {2, 23}, {3, 20}, {4, 29}, {5, 3}, {5, 4}, {5, 5},
      {5, 6}, {7, 20}, {8, 11}, {9, 21}, {9, 22}, {9, 23}, {10, 12}, {11, 3}, {11, 23}};
  std::vector<std::pair<int, int>> found;
  for (int month = 1; month <= 12; month++) {
    // Running to 31 in every month also asks about dates that don't exist, such as 31 February,
    // which must not count. The ascending order matches the expected list, as vectors compare in
    // sequence.
    for (int day = 1; day <= 31; day++) {
      if (IsJapaneseHoliday(2026, month, day)) found.push_back({month, day});
    }
  }
  EXPECT_EQ(found, holidays);
}

// Many rows come in pairs around a change. 4 May is a Sunday in both 1997 and 2008, but 6 May is
// off just in 2008, when the substitute day may move past further holidays. The last two rows mark
// the end of the covered range: 2099 is answered, 2100 gives false even for 1 January.
TEST(JapaneseHolidays, DaysOfChangeOneOffDaysAndTheDerivedRules) {
  const std::pair<Date, bool> cases[] = {
      {{1948, 5, 3}, false},   // before the law took effect on 1948-07-20
      {{1948, 9, 23}, true},   {{1948, 11, 3}, true},   {{1949, 1, 1}, true},    {{1949, 3, 21}, true},
      {{1959, 4, 10}, true},   {{1989, 2, 24}, true},   {{1990, 11, 12}, true},  {{1993, 6, 9}, true},
      {{2019, 4, 30}, true},   {{2019, 5, 1}, true},    {{2019, 5, 2}, true},    {{2019, 10, 22}, true},
      {{2019, 2, 23}, false},  {{2019, 12, 23}, false}, {{2018, 12, 24}, true},  {{2020, 2, 24}, true},
      {{2020, 7, 23}, true},   {{2020, 7, 24}, true},   {{2020, 8, 10}, true},   {{2020, 7, 20}, false},
      {{2020, 10, 12}, false}, {{2020, 8, 11}, false},  {{2021, 7, 22}, true},   {{2021, 7, 23}, true},
      {{2021, 8, 8}, true},    {{2021, 8, 9}, true},    {{2021, 7, 19}, false},  {{2021, 10, 11}, false},
      {{2022, 10, 10}, true},  {{2022, 7, 18}, true},   {{1973, 2, 12}, false},  {{1973, 4, 30}, true},
      {{1988, 5, 4}, true},    {{1986, 5, 4}, false},   {{1992, 5, 4}, true},    {{1997, 5, 6}, false},
      {{2008, 5, 6}, true},    {{2009, 9, 22}, true},   {{2015, 9, 22}, true},   {{1999, 1, 15}, true},
      {{2000, 1, 15}, false},  {{2000, 1, 10}, true},   {{1979, 9, 24}, true},   {{1979, 9, 23}, false},
      {{2024, 9, 22}, true},   {{2024, 9, 23}, true},   {{2012, 3, 20}, true},   {{2025, 3, 20}, true},
      {{1966, 9, 15}, true},   {{1966, 2, 11}, false},  {{1967, 2, 11}, true},   {{2007, 4, 30}, true},
      {{2027, 1, 11}, true},   {{2099, 11, 23}, true},  {{2100, 1, 1}, false},
  };
  for (const auto& [date, holiday] : cases) {
    EXPECT_EQ(IsJapaneseHoliday(date.year, date.month, date.day), holiday)
        << date.year << "-" << date.month << "-" << date.day;
  }
}

}  // namespace
