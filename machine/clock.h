// The system clock: date and time of day, and whole seconds for the launcher's timing rules.
#pragma once
#include <cstdint>

#include "machine/calendar_date.h"

// A moment as the clock reads it: its day, as the day arithmetic takes it, and the time of day.
struct DateTime : CalendarDate {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

DateTime ReadDateTime();

// The operating system's clock in milliseconds and its local time of a whole second, whatever the
// back end: the terminal back end's clock, and the one of the command-line modes, which run
// without a terminal.
int64_t SystemClockMs();
DateTime SystemLocalTime(int64_t seconds);

// Whole seconds of the system clock; differences of two readings are elapsed seconds.
int64_t ClockSeconds();
