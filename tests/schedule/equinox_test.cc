// The equinox days against the published ones: every year the observatory's approximation covers,
// and the moments of a few equinoxes as the almanacs give them.
#include "schedule/equinox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "tests/case_names.h"

namespace {

// The National Astronomical Observatory of Japan's published approximation of the equinox days,
// which holds from 1900 to 2099; its year terms are integer divisions truncating toward zero.
int PublishedEquinoxDay(int year, Equinox which) {
  bool september = which == Equinox::SEPTEMBER;
  double base = year >= 1980 ? (september ? 23.2488 : 20.8431) : (september ? 23.2588 : 20.8357);
  int leapTerm = year >= 1980 ? (year - 1980) / 4 : (year - 1983) / 4;
  return static_cast<int>(std::floor(base + 0.242194 * (year - 1980) - leapTerm));
}

TEST(EquinoxDay, EveryYearFrom1900To2099IsThePublishedDay) {
  int differing = 0;
  for (int year = 1900; year <= 2099; year++) {
    for (Equinox which : {Equinox::MARCH, Equinox::SEPTEMBER}) {
      int day = EquinoxDay(year, which);
      EXPECT_EQ(day, PublishedEquinoxDay(year, which)) << year << (which == Equinox::MARCH ? " March" : " September");
      if (day != PublishedEquinoxDay(year, which)) differing++;
    }
  }
  EXPECT_EQ(differing, 0);
}

struct MomentCase {
  const char* what;
  int year;
  Equinox which;
  int day, hour, minute;   // UT, as the almanacs give it to the minute
};

void PrintTo(const MomentCase& c, std::ostream* out) { *out << c.what; }

class EquinoxMoment : public testing::TestWithParam<MomentCase> {};

// Near midnight in Japan the minute decides the day; the computation keeps within two of them.
TEST_P(EquinoxMoment, IsWithinTwoMinutesOfThePublishedTime) {
  const MomentCase& c = GetParam();
  int month = c.which == Equinox::MARCH ? 3 : 9;
  // Julian Day of 0h UT on the first of the month (Gregorian, month after February).
  int century = c.year / 100;
  double monthStart = std::floor(365.25 * (c.year + 4716)) + std::floor(30.6001 * (month + 1)) + 1 + 2 - century +
                      century / 4 - 1524.5;
  double published = monthStart + (c.day - 1) + (c.hour + c.minute / 60.0) / 24.0;
  EXPECT_NEAR(EquinoxJulianDayUt(c.year, c.which), published, 2.0 / (24 * 60));
}

INSTANTIATE_TEST_SUITE_P(
    Published, EquinoxMoment,
    testing::Values(MomentCase{"march 2000", 2000, Equinox::MARCH, 20, 7, 35},
                    MomentCase{"september 2000", 2000, Equinox::SEPTEMBER, 22, 17, 27},
                    MomentCase{"march 2020", 2020, Equinox::MARCH, 20, 3, 50},
                    MomentCase{"september 2020", 2020, Equinox::SEPTEMBER, 22, 13, 31},
                    MomentCase{"march 2024", 2024, Equinox::MARCH, 20, 3, 6},
                    MomentCase{"september 2024", 2024, Equinox::SEPTEMBER, 22, 12, 44},
                    MomentCase{"march 2025", 2025, Equinox::MARCH, 20, 9, 1},
                    MomentCase{"september 2025", 2025, Equinox::SEPTEMBER, 22, 18, 19},
                    MomentCase{"march 2026, a quarter hour before midnight in Japan", 2026, Equinox::MARCH, 20, 14, 46},
                    MomentCase{"september 2026", 2026, Equinox::SEPTEMBER, 23, 0, 5}),
    CaseName());

struct DayCase {
  const char* what;
  int year;
  Equinox which;
  int day;
};

void PrintTo(const DayCase& c, std::ostream* out) { *out << c.what; }

class EquinoxDayInJapan : public testing::TestWithParam<DayCase> {};

TEST_P(EquinoxDayInJapan, IsTheDayOfTheMomentInJapanStandardTime) {
  const DayCase& c = GetParam();
  EXPECT_EQ(EquinoxDay(c.year, c.which), c.day);
}

// Days after 2099, where the approximation no longer holds: 2100 is no leap year, so the
// equinoxes come a day later in the calendar than in 2096.
INSTANTIATE_TEST_SUITE_P(
    Japan, EquinoxDayInJapan,
    testing::Values(DayCase{"march 2026 at 23 45 in Japan", 2026, Equinox::MARCH, 20},
                    DayCase{"september 2026 at 09 05 in Japan, 00 05 UT", 2026, Equinox::SEPTEMBER, 23},
                    DayCase{"march 2096", 2096, Equinox::MARCH, 19},
                    DayCase{"march 2100 after a february without leap day", 2100, Equinox::MARCH, 20},
                    DayCase{"september 2100", 2100, Equinox::SEPTEMBER, 23},
                    DayCase{"march 2200", 2200, Equinox::MARCH, 21}),
    CaseName());

}  // namespace
