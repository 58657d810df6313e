// The days of the March and September equinoxes in Japan's time, from the Sun's apparent longitude.
#pragma once

enum class Equinox { MARCH, SEPTEMBER };

// The day of the month (in March or September) on which the Sun's apparent geocentric longitude
// reaches 0 or 180 degrees, in Japan Standard Time (UTC+9). Vernal and Autumnal Equinox Day are
// these days by the law. Good to the minute for centuries around 2000; further off the clock
// difference (TT - UT) is an estimate, as every almanac's is.
int EquinoxDay(int year, Equinox which);

// The moment itself as a Julian Day in UT, for tests that look at the time as well as the day.
double EquinoxJulianDayUt(int year, Equinox which);
