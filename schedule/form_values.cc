// Stepping the form's values through their ranges, with the unset value as one of the stops.
#include "schedule/form_values.h"

#include "schedule/day_table.h"

namespace {

// One step through `low`..`high`, going round at both ends.
int StepAround(int value, int step, int low, int high) {
  value += step;
  if (value > high) return low;
  if (value < low) return high;
  return value;
}

}  // namespace

int MonthLastDay(const DateSpec& values) {
  if (values.month < 1 || values.month > 12) return 31;
  if (values.month == 2 && !values.yearSet) return 29;
  return DaysInMonth(values.year, values.month);
}

void StepFormValue(DateSpec& values, int item, int step, int currentYear) {
  // The values that go round their range, with the unset value as one of the stops.
  static const struct { int item; int DateSpec::*field; int low, high; } kCyclic[] = {
      {ITEM_MONTH, &DateSpec::month, 0, EVERY_MONTH},         {ITEM_WEEKDAY, &DateSpec::weekday, -1, 6},
      {ITEM_START_HOUR, &DateSpec::startHour, -1, 23}, {ITEM_START_MINUTE, &DateSpec::startMinute, -1, 59},
      {ITEM_END_HOUR, &DateSpec::endHour, -1, 23},     {ITEM_END_MINUTE, &DateSpec::endMinute, -1, 59}};
  if (item == ITEM_YEAR) {
    // An old year goes straight to unset: the keys never take the year below the current one.
    if (step > 0) {
      values.year = values.yearSet ? values.year + 1 : currentYear;
      values.yearSet = true;
    } else if (values.yearSet && values.year > currentYear) {
      values.year -= 1;
    } else {
      values.year = currentYear - 1;
      values.yearSet = false;
    }
  } else if (item == ITEM_DAY) {
    int last = MonthLastDay(values);
    values.day += step;
    if (values.day < 0) values.day = last;
    if (values.day > last) values.day = 0;
  }
  for (const auto& cyclic : kCyclic) {
    if (cyclic.item == item) values.*cyclic.field = StepAround(values.*cyclic.field, step, cyclic.low, cyclic.high);
  }
}
