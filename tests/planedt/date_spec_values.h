// A DateSpec from its values in their order, for the tables of the form's tests.
#pragma once
#include "schedule/date_spec.h"

inline DateSpec SpecOf(int year, int month, int day, int weekday = -1, int startHour = -1, int startMinute = -1,
                       int endHour = -1, int endMinute = -1, int importance = 0) {
  DateSpec spec;
  spec.year = year;
  spec.month = month;
  spec.day = day;
  spec.weekday = weekday;
  spec.startHour = startHour;
  spec.startMinute = startMinute;
  spec.endHour = endHour;
  spec.endMinute = endMinute;
  spec.importance = importance;
  return spec;
}
