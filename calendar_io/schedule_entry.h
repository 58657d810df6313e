// A schedule line as the calendar modes read it: its form, its date fields and its text.
#pragma once
#include <string>
#include <string_view>

#include "schedule/date_spec.h"

struct ScheduleEntry {
  int form = -1;     // 0-8
  DateSpec date;     // the fields the form has; the others as ParseDatePart leaves them
  std::string text;  // Shift-JIS, without the line end
};

// True when the line (with or without its line end) is an entry that means a day: its date part
// has one of the nine forms, every field of the form reads, and each lies in its range (month 1-12
// or "**", day 1-31, weekday sun-sat, times 00:00-23:59).
bool ReadScheduleEntry(std::string_view line, int currentYear, ScheduleEntry* entry);
