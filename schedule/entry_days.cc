// Reading an entry's date for the day lists, and matching it against the days.
#include "schedule/entry_days.h"

// Turns a date part into a DateSpec and its group of forms; FallsOn then compares only the fields
// that group uses, so an entry is matched after a successful read.
bool ReadEntryDate(std::string_view datePart, EntryDate* entry) {
  DatePartForm part = ReadDatePartForm(datePart);
  // Stored before the form check, so the importance is set even when false is returned.
  entry->date.importance = part.importance;
  if (part.form < 0) return false;
  DateSpec& date = entry->date;
  date.startHour = date.startMinute = date.endHour = date.endMinute = 0;
  int read = ScanDateFields(part.body, part.form, &date);
  entry->group = FormGroup(part.form);
  if (entry->group == FULL_DATE_FORMS && read < 3) return false;
  if (entry->group == MONTH_DAY_FORMS && read < 2) return false;
  if (FormTimeCount(part.form) < 2) date.endHour = date.endMinute = -1;
  if (FormTimeCount(part.form) < 1) date.startHour = date.startMinute = -1;
  return true;
}

bool FallsOn(const EntryDate& entry, const CalendarDate& day) {
  const DateSpec& date = entry.date;
  switch (entry.group) {
    case WEEKDAY_FORMS: return date.weekday == day.weekday;
    // Nothing carries over: day 31 with EVERY_MONTH matches no day in a 30-day month.
    case MONTH_DAY_FORMS: return (date.month == EVERY_MONTH || date.month == day.month) && date.day == day.day;
    default: return date.year == day.year && date.month == day.month && date.day == day.day;
  }
}
