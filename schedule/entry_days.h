// On which days a schedule entry falls: the date part read as the day lists read it, and the
// match of that date against a day of the calendar. Shared by the launcher's cache and its lists.
#pragma once
#include <string_view>

#include "schedule/date_spec.h"
#include "schedule/day_table.h"

// The date of an entry with its group of forms (DateFormGroup). Times the form has but the scan
// cannot read are 0; the ones it lacks are -1.
struct EntryDate {
  DateSpec date;
  DateFormGroup group = FULL_DATE_FORMS;
};

// False for a date part of no form and for a date whose year or day cannot be read.
bool ReadEntryDate(std::string_view datePart, EntryDate* entry);

// Weekday forms fall on their weekday, month/day forms on that day of their month (or of every
// month for "**"), full dates on their one day.
bool FallsOn(const EntryDate& entry, const CalendarDate& day);
