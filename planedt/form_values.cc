// Stepping the form's values through their ranges, with the unset value as one of the stops.
#include "planedt/form_values.h"

namespace {

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// One step through `low`..`high`, going round at both ends.
int StepAround(int value, int step, int low, int high) {
  value += step;
  if (value > high) return low;
  if (value < low) return high;
  return value;
}

}  // namespace

int MonthLastDay(int year, int month, int currentYear) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  if (month == 2 && (YearUnset(year, currentYear) || LeapYear(year))) return 29;
  return kDays[month - 1];
}

void StepFormValue(DateSpec& values, int item, int step, int currentYear) {
  switch (item) {
    case ITEM_YEAR:
      // An old year goes straight to unset: the keys never take the year below it.
      if (step > 0) {
        values.year += 1;
      } else {
        values.year = values.year > currentYear - 1 ? values.year - 1 : currentYear - 1;
      }
      break;
    case ITEM_MONTH:
      values.month = StepAround(values.month, step, 0, 13);
      break;
    case ITEM_DAY: {
      int last = MonthLastDay(values.year, values.month, currentYear);
      values.day += step;
      if (values.day < 0) values.day = last;
      if (values.day > last) values.day = 0;
      break;
    }
    case ITEM_WEEKDAY:
      values.weekday = StepAround(values.weekday, step, -1, 6);
      break;
    case ITEM_START_HOUR:
      values.startHour = StepAround(values.startHour, step, -1, 23);
      break;
    case ITEM_START_MINUTE:
      values.startMinute = StepAround(values.startMinute, step, -1, 59);
      break;
    case ITEM_END_HOUR:
      values.endHour = StepAround(values.endHour, step, -1, 23);
      break;
    case ITEM_END_MINUTE:
      values.endMinute = StepAround(values.endMinute, step, -1, 59);
      break;
    default:
      break;
  }
}
