// planedt --holidays: a year's days off, each with its name and where it comes from.
#pragma once
#include <string>

#include "schedule/holiday_calendar.h"

// The lines (Shift-JIS, each with "\n") of the days off of `year`, in date order:
// "2026/01/12(月) law  成人の日", where "file" stands for a day of the Cabinet Office's list and
// "law" for one of the law.
std::string HolidayListing(const HolidayCalendar& holidays, int year);
