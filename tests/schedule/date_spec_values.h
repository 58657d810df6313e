// A DateSpec from its values in their order, for the tables of the form's tests.
#pragma once
#include <climits>

#include "schedule/date_spec.h"

// The year of a DateSpec without one.
constexpr int NO_YEAR = INT_MIN;

inline DateSpec SpecOf(int year, int month, int day, int weekday = -1, int startHour = -1, int startMinute = -1,
                       int endHour = -1, int endMinute = -1, int importance = 0) {
  DateSpec parsed;
  parsed.year = year;
  parsed.yearSet = year != NO_YEAR;
  parsed.month = month;
  parsed.day = day;
  parsed.weekday = weekday;
  parsed.startHour = startHour;
  parsed.startMinute = startMinute;
  parsed.endHour = endHour;
  parsed.endMinute = endMinute;
  parsed.importance = importance;
  return parsed;
}
