// The holidays of Japan: every day off of one year, and the days the law and its changes decide,
// with their names.
#include "schedule/japan_holidays.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "machine/sjis.h"
#include "tests/case_names.h"

namespace {

// Checks IsJapaneseHoliday, which answers for one date, and LawHolidaysOf, which lists a year with
// names, against days written out by hand. 2026 is scanned date by date, so a day too many fails
// as surely as a missing one. Other dates are sampled in tables that pair a date with the expected
// answer, and whole years from the list are compared as text. Date only carries the date of a
// table row into the call.
struct Date {
  int year, month, day;
};

TEST(JapaneseHolidays, AllOf2026) {
  // 3 May 2026 is a Sunday and the next two days are holidays themselves, so its substitute falls
  // on 6 May. 22 September is off because it lies between the holidays of the 21st and the 23rd.
  const std::vector<std::pair<int, int>> holidays = {
      {1, 1}, {1, 12}, {2, 11}, {2, 23}, {3, 20}, {4, 29}, {5, 3}, {5, 4}, {5, 5},
      {5, 6}, {7, 20}, {8, 11}, {9, 21}, {9, 22}, {9, 23}, {10, 12}, {11, 3}, {11, 23}};
  std::vector<std::pair<int, int>> found;
  for (int month = 1; month <= 12; month++) {
    // Each month is scanned to 31, so dates that do not exist, such as 30 February, must answer
    // false or they would turn up in found.
    for (int day = 1; day <= 31; day++) {
      if (IsJapaneseHoliday(2026, month, day)) found.push_back({month, day});
    }
  }
  EXPECT_EQ(found, holidays);
}

TEST(JapaneseHolidays, DaysOfChangeOneOffDaysAndTheDerivedRules) {
  // Many rows sit on both sides of a change in the rules. 11 February 1973 was a Sunday and gave
  // no Monday off, but 29 April of that year did, on the 30th. 4 May was a Sunday in both 1997 and
  // 2008: 6 May was an ordinary day in the first and a substitute in the second.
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
      {{2027, 1, 11}, true},   {{2099, 11, 23}, true},  {{2100, 1, 1}, true},
  };
  for (const auto& [date, holiday] : cases) {
    EXPECT_EQ(IsJapaneseHoliday(date.year, date.month, date.day), holiday)
        << date.year << "-" << date.month << "-" << date.day;
  }
}

struct YearCase {
  const char* what;
  int year;
  // An empty list means that the year has no holidays at all, as for 1947.
  std::vector<std::string> days;   // "M/D name" in UTF-8, in date order
};

void PrintTo(const YearCase& c, std::ostream* out) { *out << c.what; }

class LawHolidaysOfYear : public testing::TestWithParam<YearCase> {};

TEST_P(LawHolidaysOfYear, AreEveryDayOffInOrderWithTheListsNames) {
  std::vector<std::string> found;
  for (const NamedHoliday& holiday : LawHolidaysOf(GetParam().year)) {
    found.push_back(std::to_string(holiday.month) + "/" + std::to_string(holiday.day) + " " + SjisToUtf8(holiday.name));
  }
  // Comparing whole vectors checks the order and the names as well as the dates.
  EXPECT_EQ(found, GetParam().days);
}

// Days named only 休日 come from the derived rules: in 2019, 12 August follows a Sunday holiday,
// while 30 April and 2 May each lie between two holidays. The October day is 体育の日 in 2019 and
// スポーツの日 from 2020 on, so the name depends on the year too.
INSTANTIATE_TEST_SUITE_P(
    Years, LawHolidaysOfYear,
    testing::Values(
        YearCase{"1948, from the law's start on 20 July", 1948, {"9/23 秋分の日", "11/3 文化の日", "11/23 勤労感謝の日"}},
        YearCase{"2019, the enthronement and its ceremony, the days between",
                 2019,
                 {"1/1 元日", "1/14 成人の日", "2/11 建国記念の日", "3/21 春分の日", "4/29 昭和の日", "4/30 休日",
                  "5/1 休日（祝日扱い）", "5/2 休日", "5/3 憲法記念日", "5/4 みどりの日", "5/5 こどもの日", "5/6 休日",
                  "7/15 海の日", "8/11 山の日", "8/12 休日", "9/16 敬老の日", "9/23 秋分の日", "10/14 体育の日",
                  "10/22 休日（祝日扱い）", "11/3 文化の日", "11/4 休日", "11/23 勤労感謝の日"}},
        YearCase{"2020, the olympic moves",
                 2020,
                 {"1/1 元日", "1/13 成人の日", "2/11 建国記念の日", "2/23 天皇誕生日", "2/24 休日", "3/20 春分の日",
                  "4/29 昭和の日", "5/3 憲法記念日", "5/4 みどりの日", "5/5 こどもの日", "5/6 休日", "7/23 海の日",
                  "7/24 スポーツの日", "8/10 山の日", "9/21 敬老の日", "9/22 秋分の日", "11/3 文化の日",
                  "11/23 勤労感謝の日"}},
        YearCase{"2021, the olympic moves again, mountain day on a sunday",
                 2021,
                 {"1/1 元日", "1/11 成人の日", "2/11 建国記念の日", "2/23 天皇誕生日", "3/20 春分の日", "4/29 昭和の日",
                  "5/3 憲法記念日", "5/4 みどりの日", "5/5 こどもの日", "7/22 海の日", "7/23 スポーツの日", "8/8 山の日",
                  "8/9 休日", "9/20 敬老の日", "9/23 秋分の日", "11/3 文化の日", "11/23 勤労感謝の日"}},
        YearCase{"2100, the law past 2099",
                 2100,
                 {"1/1 元日", "1/11 成人の日", "2/11 建国記念の日", "2/23 天皇誕生日", "3/20 春分の日", "4/29 昭和の日",
                  "5/3 憲法記念日", "5/4 みどりの日", "5/5 こどもの日", "7/19 海の日", "8/11 山の日", "9/20 敬老の日",
                  "9/23 秋分の日", "10/11 スポーツの日", "11/3 文化の日", "11/23 勤労感謝の日"}},
        YearCase{"1947, before the law", 1947, {}}),
    CaseName());

TEST(JapaneseHolidays, FixedDaysAndMondayRulesHoldInEveryLaterYear) {
  // 12 January 2150 is the second Monday of its month and 5 January the first, so only the 12th is
  // off. 5 May 2999 is a Sunday, which moves its day off to the 6th. The 2200 rows pin the spring
  // equinox to 21 March, a day later than in 2100.
  const std::pair<Date, bool> cases[] = {
      {{2150, 1, 1}, true},   {{2200, 2, 11}, true},  {{2999, 1, 1}, true},  {{2999, 2, 11}, true},
      {{2999, 11, 23}, true}, {{2150, 1, 12}, true},  {{2150, 1, 5}, false}, {{2999, 5, 6}, true},
      {{2200, 3, 21}, true},  {{2200, 3, 20}, false},
  };
  for (const auto& [date, holiday] : cases) {
    EXPECT_EQ(IsJapaneseHoliday(date.year, date.month, date.day), holiday)
        << date.year << "-" << date.month << "-" << date.day;
  }
}

}  // namespace
