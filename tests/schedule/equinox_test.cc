// The equinox days against the published ones: every year from 1900 to 2150 that the observatory's
// approximation covers, and the moments of a few equinoxes as the almanacs give them.
#include "schedule/equinox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "tests/case_names.h"

namespace {

// The published approximation of the equinox days in Japan (the National Astronomical
// Observatory's, as the almanacs print it) for the periods it gives: a base day and the year's
// quarter day, less the leap days since 1980; its year terms are integer divisions truncating
// toward zero. After 2150 none is published. A fit, it misses where an equinox comes within
// minutes of midnight; such a day is given with the day an ephemeris gives.
struct FitMiss {
  int year;
  Equinox which;
  int day;
};

struct PublishedPeriod {
  const char* what;
  int first, last;
  double march, september;
  int leapFrom;   // the year the leap-day term counts from
  std::vector<FitMiss> misses;
};

void PrintTo(const PublishedPeriod& c, std::ostream* out) { *out << c.what; }

int PublishedEquinoxDay(const PublishedPeriod& period, int year, Equinox which) {
  for (const FitMiss& miss : period.misses) {
    if (miss.year == year && miss.which == which) return miss.day;
  }
  double base = which == Equinox::SEPTEMBER ? period.september : period.march;
  int leapTerm = (year - period.leapFrom) / 4;
  return static_cast<int>(std::floor(base + 0.242194 * (year - 1980) - leapTerm));
}

class EquinoxDayOfPeriod : public testing::TestWithParam<PublishedPeriod> {};

TEST_P(EquinoxDayOfPeriod, EveryYearIsThePublishedDay) {
  const PublishedPeriod& period = GetParam();
  int differing = 0;
  for (int year = period.first; year <= period.last; year++) {
    for (Equinox which : {Equinox::MARCH, Equinox::SEPTEMBER}) {
      int day = EquinoxDay(year, which);
      EXPECT_EQ(day, PublishedEquinoxDay(period, year, which)) << year << (which == Equinox::MARCH ? " March" : " September");
      if (day != PublishedEquinoxDay(period, year, which)) differing++;
    }
  }
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Published, EquinoxDayOfPeriod,
                         testing::Values(PublishedPeriod{"1900 to 1979", 1900, 1979, 20.8357, 23.2588, 1983, {}},
                                         PublishedPeriod{"1980 to 2099", 1980, 2099, 20.8431, 23.2488, 1980, {}},
                                         // The fit says 24 September 2107 at 00:10; the Sun
                                         // reaches 180 degrees at 23:36 on the 23rd.
                                         PublishedPeriod{"2100 to 2150", 2100, 2150, 21.8510, 24.2488, 1980,
                                                         {{2107, Equinox::SEPTEMBER, 23}}}),
                         CaseName());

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
