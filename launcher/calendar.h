// The month calendar panel, with Sundays and Japanese national holidays in red and today reversed.
#pragma once
#include "schedule/holiday_calendar.h"
#include "screen/rect.h"

// What the calendar drawn at (x, y) covers, its frame's title line included.
constexpr Rect CalendarWindow(int x, int y) { return {x, y, x + 30, y + 9}; }

// The days off of `holidays` are red.
void DrawCalendar(int x, int y, int year, int month, int todayYear, int todayMonth, int todayDay,
                  const HolidayCalendar& holidays);
// Sets the console attribute 4 (red) for a Sunday or a day off of `holidays`, else 15.
void HolidayColour(int year, int month, int day, int weekday, const HolidayCalendar& holidays);
