// The equinox as the moment the Sun's apparent longitude reaches 0 or 180 degrees: the Earth's
// heliocentric longitude by the truncated VSOP87 series that Meeus gives (Astronomical Algorithms,
// 2nd ed., chapters 25 and 27 and appendix III), nutation and aberration, found by iteration, and
// the clock difference TT - UT by the Espenak-Meeus polynomials.
#include "schedule/equinox.h"

#include <climits>
#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double J2000 = 2451545.0;
constexpr double RADIANS_PER_ARCSECOND = PI / (180.0 * 3600.0);

struct SeriesTerm {
  double a, b, c;   // a cos(b + c tau), a in units of 1e-8 radian
};

// The Earth's heliocentric ecliptic longitude, the series L0 to L5 of Meeus's appendix III.
constexpr SeriesTerm kL0[] = {
    {175347046, 0, 0},           {3341656, 4.6692568, 6283.0758500}, {34894, 4.62610, 12566.15170},
    {3497, 2.7441, 5753.3849},   {3418, 2.8289, 3.5231},             {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194},   {2343, 6.1352, 3930.2097},          {1324, 0.7425, 11506.7698},
    {1273, 2.0371, 529.6910},    {1199, 1.1096, 1577.3435},          {990, 5.233, 5884.927},
    {902, 2.045, 26.298},        {857, 3.508, 398.149},              {780, 1.179, 5223.694},
    {753, 2.533, 5507.553},      {505, 4.583, 18849.228},            {492, 4.205, 775.523},
    {357, 2.920, 0.067},         {317, 5.849, 11790.629},            {284, 1.899, 796.298},
    {271, 0.315, 10977.079},     {243, 0.345, 5486.778},             {206, 4.806, 2544.314},
    {205, 1.869, 5573.143},      {202, 2.458, 6069.777},             {156, 0.833, 213.299},
    {132, 3.411, 2942.463},      {126, 1.083, 20.775},               {115, 0.645, 0.980},
    {103, 0.636, 4694.003},      {102, 0.976, 15720.839},            {102, 4.267, 7.114},
    {99, 6.21, 2146.17},         {98, 0.68, 155.42},                 {86, 5.98, 161000.69},
    {85, 1.30, 6275.96},         {85, 3.67, 71430.70},               {80, 1.81, 17260.15},
    {79, 3.04, 12036.46},        {75, 1.76, 5088.63},                {74, 3.50, 3154.69},
    {74, 4.68, 801.82},          {70, 0.83, 9437.76},                {62, 3.98, 8827.39},
    {61, 1.82, 7084.90},         {57, 2.78, 6286.60},                {56, 4.39, 14143.50},
    {56, 3.47, 6279.55},         {52, 0.19, 12139.55},               {52, 1.33, 1748.02},
    {51, 0.28, 5856.48},         {49, 0.49, 1194.45},                {41, 5.37, 8429.24},
    {41, 2.40, 19651.05},        {39, 6.17, 10447.39},               {37, 6.04, 10213.29},
    {37, 2.57, 1059.38},         {36, 1.71, 2352.87},                {36, 1.78, 6812.77},
    {33, 0.59, 17789.85},        {30, 0.44, 83996.85},               {30, 2.74, 1349.87},
    {25, 3.16, 4690.48},
};
constexpr SeriesTerm kL1[] = {
    {628331966747, 0, 0}, {206059, 2.678235, 6283.07585}, {4303, 2.6351, 12566.1517}, {425, 1.590, 3.523},
    {119, 5.796, 26.298}, {109, 2.966, 1577.344},         {93, 2.59, 18849.23},       {72, 1.14, 529.69},
    {68, 1.87, 398.15},   {67, 4.41, 5507.55},            {59, 2.89, 5223.69},        {56, 2.17, 155.42},
    {45, 0.40, 796.30},   {36, 0.47, 775.52},             {29, 2.65, 7.11},           {21, 5.34, 0.98},
    {19, 1.85, 5486.78},  {19, 4.97, 213.30},             {17, 2.99, 6275.96},        {16, 0.03, 2544.31},
    {16, 1.43, 2146.17},  {15, 1.21, 10977.08},           {12, 2.83, 1748.02},        {12, 3.26, 5088.63},
    {12, 5.27, 1194.45},  {12, 2.08, 4694.00},            {11, 0.77, 553.57},         {10, 1.30, 6286.60},
    {10, 4.24, 1349.87},  {9, 2.70, 242.73},              {9, 5.64, 951.72},          {8, 5.30, 2352.87},
    {6, 2.65, 9437.76},   {6, 4.67, 4690.48},
};
constexpr SeriesTerm kL2[] = {
    {52919, 0, 0},       {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52},
    {16, 5.19, 26.30},   {16, 3.68, 155.42},        {10, 0.76, 18849.23},    {9, 2.06, 77713.77},
    {7, 0.83, 775.52},   {5, 4.66, 1577.34},        {4, 1.03, 7.11},         {4, 3.44, 5573.14},
    {3, 5.14, 796.30},   {3, 6.05, 5507.55},        {3, 1.19, 242.73},       {3, 6.12, 529.69},
    {3, 0.31, 398.15},   {3, 2.28, 553.57},         {2, 4.38, 5223.69},      {2, 3.75, 0.98},
};
constexpr SeriesTerm kL3[] = {
    {289, 5.844, 6283.076}, {35, 0, 0}, {17, 5.49, 12566.15}, {3, 5.20, 155.42},
    {1, 4.72, 3.52},        {1, 5.30, 18849.23}, {1, 5.97, 242.73},
};
constexpr SeriesTerm kL4[] = {{114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15}};
constexpr SeriesTerm kL5[] = {{1, 3.14, 0}};

template <size_t N>
double SumSeries(const SeriesTerm (&terms)[N], double tau) {
  double sum = 0;
  for (const SeriesTerm& term : terms) sum += term.a * std::cos(term.b + term.c * tau);
  return sum;
}

double Radians(double degrees) { return degrees * PI / 180.0; }

// The Sun's apparent geocentric longitude in radians (not reduced to one turn) at a Julian
// Ephemeris Day.
double ApparentSolarLongitude(double jde) {
  double tau = (jde - J2000) / 365250.0;
  double heliocentric =
      (SumSeries(kL0, tau) +
       tau * (SumSeries(kL1, tau) +
              tau * (SumSeries(kL2, tau) + tau * (SumSeries(kL3, tau) + tau * (SumSeries(kL4, tau) + tau * SumSeries(kL5, tau)))))) /
      1e8;
  double t = tau * 10.0;   // Julian centuries
  // From the dynamical ecliptic of VSOP87 to the FK5 system.
  double fk5 = -0.09033 * RADIANS_PER_ARCSECOND;
  // Nutation in longitude to half an arcsecond (Meeus chapter 22).
  double node = Radians(125.04452 - 1934.136261 * t);
  double sunMean = Radians(280.4665 + 36000.7698 * t);
  double moonMean = Radians(218.3165 + 481267.8813 * t);
  double nutation = (-17.20 * std::sin(node) - 1.32 * std::sin(2 * sunMean) - 0.23 * std::sin(2 * moonMean) +
                     0.21 * std::sin(2 * node)) *
                    RADIANS_PER_ARCSECOND;
  // Annual aberration over the Sun's distance in astronomical units (its two main terms).
  double distance = 1.00014 + 0.01671 * std::cos(3.0984635 + 6283.07585 * tau) + 0.00014 * std::cos(3.05525 + 12566.1517 * tau);
  double aberration = -20.4898 * RADIANS_PER_ARCSECOND / distance;
  return heliocentric + PI + fk5 + nutation + aberration;
}

// TT - UT in seconds for a (fractional) year: the Espenak-Meeus polynomials from 1860 to 2150,
// their long-term parabola outside them.
double ClockDifferenceSeconds(double y) {
  double u = (y - 1820) / 100;
  double longTerm = -20 + 32 * u * u;
  if (y < 1860) return longTerm;
  if (y < 1900) {
    double t = y - 1860;
    return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t - 0.0004473624 * std::pow(t, 4) +
           std::pow(t, 5) / 233174;
  }
  if (y < 1920) {
    double t = y - 1900;
    return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * std::pow(t, 4);
  }
  if (y < 1941) {
    double t = y - 1920;
    return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
  }
  if (y < 1961) {
    double t = y - 1950;
    return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
  }
  if (y < 1986) {
    double t = y - 1975;
    return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
  }
  if (y < 2005) {
    double t = y - 2000;
    return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * std::pow(t, 4) +
           0.00002373599 * std::pow(t, 5);
  }
  if (y < 2050) {
    double t = y - 2000;
    return 62.92 + 0.32217 * t + 0.005589 * t * t;
  }
  if (y < 2150) return longTerm - 0.5628 * (2150 - y);
  return longTerm;
}

// The Julian Day of 0h UT of a day of the proleptic Gregorian calendar, for a month after February.
double JulianDayOf(int year, int month, int day) {
  int century = year / 100;
  int gregorian = 2 - century + century / 4;
  return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + gregorian - 1524.5;
}

constexpr double JST_HOURS = 9;

}  // namespace

double EquinoxJulianDayUt(int year, Equinox which) {
  bool march = which == Equinox::MARCH;
  double target = march ? 0 : PI;
  // The mean equinox of Meeus's chapter 27 as the start; each step moves by the longitude still
  // missing over the Sun's daily motion.
  double y = (year - 2000) / 1000.0;
  double jde = march ? 2451623.80984 + 365242.37404 * y : 2451810.21715 + 365242.01767 * y;
  for (int step = 0; step < 20; step++) {
    double correction = 58.0 * std::sin(target - ApparentSolarLongitude(jde));
    jde += correction;
    if (std::fabs(correction) < 1e-7) break;
  }
  return jde - ClockDifferenceSeconds(year + (march ? 0.22 : 0.72)) / 86400.0;
}

int EquinoxDay(int year, Equinox which) {
  // A month's calendar and a long agenda ask for the same year's days many times over.
  thread_local struct {
    int year = INT_MIN;
    int day = 0;
  } last[2];
  auto& known = last[which == Equinox::MARCH ? 0 : 1];
  if (known.year == year) return known.day;
  int month = which == Equinox::MARCH ? 3 : 9;
  double japan = EquinoxJulianDayUt(year, which) + JST_HOURS / 24.0;
  known = {year, static_cast<int>(std::floor(japan - JulianDayOf(year, month, 1))) + 1};
  return known.day;
}
