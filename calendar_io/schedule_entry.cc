// Reading a schedule line's date part whole, with every field in its range.
#include "calendar_io/schedule_entry.h"

namespace {

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// The number of fields the scan pattern of a form reads when the date part is well formed.
int FieldCount(int form) {
  int dateFields = FormGroup(form) == FULL_DATE_FORMS ? 3 : FormGroup(form) == MONTH_DAY_FORMS ? 2 : 1;
  return dateFields + FormTimeCount(form) * 2;
}

bool FieldsInRange(const DateSpec& d, int form) {
  switch (FormGroup(form)) {
    case FULL_DATE_FORMS:
      if (!InRange(d.year, 0, 9999)) return false;
      [[fallthrough]];
    case MONTH_DAY_FORMS:
      if (!InRange(d.month, 1, 13) || !InRange(d.day, 1, 31)) return false;
      break;
    default:
      if (!InRange(d.weekday, 0, 6)) return false;
      break;
  }
  int times = FormTimeCount(form);
  if (times >= 1 && !(InRange(d.startHour, 0, 23) && InRange(d.startMinute, 0, 59))) return false;
  return times < 2 || (InRange(d.endHour, 0, 23) && InRange(d.endMinute, 0, 59));
}

}  // namespace

bool ReadScheduleEntry(std::string_view line, int currentYear, ScheduleEntry* entry) {
  ScheduleLine split = SplitScheduleLine(line);
  entry->text = split.text;
  entry->date = DateSpec{};
  entry->date.year = currentYear - 1;
  std::string_view body = split.datePart;
  if (!body.empty() && body[0] == '#') {
    entry->date.importance = 1;
    body.remove_prefix(1);
  }
  entry->form = DateFormByLength(body.size());
  if (entry->form < 0) return false;
  if (ScanDateFields(body, entry->form, &entry->date) != FieldCount(entry->form)) return false;
  return FieldsInRange(entry->date, entry->form);
}
