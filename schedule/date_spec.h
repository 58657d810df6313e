// The schedule file's line format: the split of a line into date part and text, and the parse of
// a date part in its nine forms into a DateSpec.
#pragma once
#include <string>
#include <string_view>

// The month of "**": a line of every month.
constexpr int EVERY_MONTH = 13;

struct DateSpec {
  int year = 0;          // the current year minus one when unset (see yearSet)
  int month = 0;         // 1-12, EVERY_MONTH for "**", 0 none
  int day = 0;           // 0 none
  int weekday = -1;      // 0-6 for "sun"-"sat", -1 none
  int startHour = -1;
  int startMinute = -1;
  int endHour = -1;
  int endMinute = -1;
  int importance = 0;    // 1 when the date part began with "#"
  // Whether `year` is a year the line gives (or the form set): last year's date is not a date
  // without a year.
  bool yearSet = false;
};

// The longest line the file's format takes whole, line end not counted (99 bytes with it).
constexpr int SCHEDULE_LINE_BYTES = 98;
// The longest date part of the nine forms, importance mark included.
constexpr int DATE_PART_BYTES = 23;
// The longest text that a line of every form holds within SCHEDULE_LINE_BYTES.
constexpr int SCHEDULE_TEXT_BYTES = SCHEDULE_LINE_BYTES - DATE_PART_BYTES - 1;

struct ScheduleLine {
  std::string datePart;  // before the first comma; the whole line, line end included, without one
  std::string text;      // after the first comma, without the line end
};

// Splits a line as read (with its "\n" when it has one) as "%[^,]%*c%[^\n]" does.
ScheduleLine SplitScheduleLine(std::string_view line);
// The date part alone, as SplitScheduleLine gives it, without a copy.
std::string_view DatePartOf(std::string_view line);

// 0-6 for "sun" to "sat" in any case, -1 for anything else.
int WeekdayIndex(std::string_view name);

// EVERY_MONTH for "**", else the decimal value of the leading digits (blanks and a sign allowed; 0 none).
int MonthValue(std::string_view monthText);

// The date part has nine forms, numbered 0-8: three groups of three.
constexpr int LINE_FORMS = 9;

// The form number 0-8 that a date part (without its "#") has by its length, or -1.
int DateFormByLength(size_t length);

// The three groups of three forms, and the times a form has: 0 none, 1 a start, 2 start and end.
enum DateFormGroup { FULL_DATE_FORMS = 0, MONTH_DAY_FORMS = 1, WEEKDAY_FORMS = 2 };
constexpr DateFormGroup FormGroup(int form) { return static_cast<DateFormGroup>(form / 3); }
constexpr int FormTimeCount(int form) { return form % 3; }

// A date part taken apart for its form: the "#" mark off, and the form that the rest has by its
// length.
struct DatePartForm {
  std::string_view body;  // the date part without its "#"
  int importance = 0;     // 1 when the date part began with "#"
  int form = -1;          // 0-8, -1 for a length of no form
};
DatePartForm ReadDatePartForm(std::string_view datePart);

// Leading blanks, a sign and the digits after them from `from` on, as "%d" reads them, saturated
// to the int range. Returns the length taken, 0 when no digit stood there (`value` is then left
// alone).
size_t ReadDecimal(std::string_view text, size_t from, int* value);

// Reads the fields of a date part without its "#" by the scan pattern of its form (0-8) into
// `parsed`; fields the scan does not reach keep the values they had. Returns the number of fields
// read, in the pattern's order: year, month text, day, times; month text, day, times; or the
// weekday name, times.
int ScanDateFields(std::string_view body, int form, DateSpec* parsed);

DateSpec ParseDatePart(std::string_view datePart, int currentYear);
