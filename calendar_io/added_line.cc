// Reading an added line back through the editor's parser and its line writer: what they agree on
// is a line of a form.
#include "calendar_io/added_line.h"

#include <algorithm>
#include <cctype>

#include "calendar_io/entry_text.h"
#include "machine/sjis.h"
#include "machine/visible_text.h"
#include "schedule/form_values.h"
#include "schedule/date_spec.h"
#include "schedule/line_text.h"

namespace {

// The nine forms' date parts as a user writes them, in the order of their numbers.
constexpr const char* FORM_PATTERNS[LINE_FORMS] = {
    "YYYY/MM/DD", "YYYY/MM/DD@hh:mm", "YYYY/MM/DD@hh:mm-hh:mm", "MM/DD", "MM/DD@hh:mm",
    "MM/DD@hh:mm-hh:mm", "www", "www@hh:mm", "www@hh:mm-hh:mm"};

bool HoldsControl(std::string_view line) {
  return std::any_of(line.begin(), line.end(), IsControlByte);
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

bool TimeInRange(int hour, int minute) { return hour == -1 || (hour <= 23 && minute <= 59); }

// What is out of range in a date part that has its form's shape; empty when nothing.
std::string RangeProblem(const DateSpec& date, int form) {
  if (FormGroup(form) == WEEKDAY_FORMS) {
    if (date.weekday < 0) return "its weekday is none of sun, mon, tue, wed, thu, fri and sat";
  } else if (date.month < 1 || date.month > 13) {
    return "its month is none of 01 to 12 and **";
  } else if (date.day < 1 || date.day > MonthLastDay(date)) {
    return "its month has no such day";
  }
  if (!TimeInRange(date.startHour, date.startMinute) || !TimeInRange(date.endHour, date.endMinute)) {
    return "a time of it is not from 00:00 to 23:59";
  }
  return "";
}

}  // namespace

std::string AddedLineProblem(std::string_view line, int currentYear) {
  if (line.empty()) return "the line is empty";
  if (HoldsControl(line)) return "the line holds a control character (a schedule line is one line of text)";
  size_t comma = line.find(',');
  if (comma == std::string_view::npos) return "the line has no comma between its date and its text";
  std::string_view datePart = line.substr(0, comma);
  std::string_view text = line.substr(comma + 1);
  std::string quoted = "the date \"" + SjisToUtf8(datePart) + "\"";
  DatePartForm part = ReadDatePartForm(datePart);
  if (part.form < 0) {
    return quoted + " is of none of the forms YYYY/MM/DD, MM/DD (MM also **) and www, each alone, with @hh:mm or "
                    "with @hh:mm-hh:mm";
  }
  DateSpec date = ParseDatePart(datePart, currentYear);
  std::string range = RangeProblem(date, part.form);
  std::string shape = quoted + " has the length of " + FORM_PATTERNS[part.form];
  // A weekday form is known by its length alone: a name that is none is the thing to tell.
  if (FormGroup(part.form) == WEEKDAY_FORMS && date.weekday < 0) return shape + " but " + range;
  std::string written = BuildScheduleLine(date, part.form, text);
  // Weekday names are read in any case; the rest must be what the editor would write.
  if (Lowered(written.substr(0, comma)) != Lowered(datePart)) {
    return shape + " but does not read as one (each number with all its digits, as in 2027/01/05@09:05)";
  }
  if (!range.empty()) return quoted + ": " + range;
  if (text.size() > ENTRY_TEXT_BYTES) {
    return "the text is " + std::to_string(text.size()) + " bytes in Shift-JIS; an entry holds at most " +
           std::to_string(ENTRY_TEXT_BYTES);
  }
  return "";
}
