// The value rules of the entry form: what the left and right keys do to each item, and how many
// days a month has there.
#pragma once
#include "schedule/date_spec.h"

// The form's items, in their order on screen.
enum FormItem {
  ITEM_YEAR, ITEM_MONTH, ITEM_DAY, ITEM_WEEKDAY, ITEM_START_HOUR, ITEM_START_MINUTE,
  ITEM_END_HOUR, ITEM_END_MINUTE, ITEM_TEXT, ITEM_SAVE, ITEM_BACK
};
constexpr int FORM_ITEMS = 11;

// The month's last day; February has 29 when the year is unset or a leap year; an unset month and
// "**" (EVERY_MONTH) allow 31.
int MonthLastDay(const DateSpec& values);

// Changes the item's value one step: `step` +1 for the right key, -1 for the left key. The year
// goes from unset to the current year and on; back down it stops at the current year, and from
// there or any earlier year it becomes unset (its value then the current year minus one).
void StepFormValue(DateSpec& values, int item, int step, int currentYear);
