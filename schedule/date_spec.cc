// The schedule line split and the date-part parser, as exact byte scanners of the line's patterns.
#include "schedule/date_spec.h"

#include <climits>
#include <cstdint>

#include "schedule/day_table.h"

namespace {

// One pass over a text with the moves of a scan pattern; every move fails at the text's end.
struct Scanner {
  std::string_view text;
  size_t pos = 0;
};

bool IsScanBlank(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// "%d": blanks, a sign and at least one digit.
bool ScanNumber(Scanner& s, int* value) {
  size_t taken = ReadDecimal(s.text, s.pos, value);
  if (taken == 0) return false;
  s.pos += taken;
  return true;
}

// "%*c": any one byte.
bool SkipByte(Scanner& s) {
  if (s.pos >= s.text.size()) return false;
  s.pos++;
  return true;
}

// "%[^x]": at least one byte up to the first `stop`.
bool ScanUntil(Scanner& s, char stop, std::string* out) {
  size_t end = s.text.find(stop, s.pos);
  if (end == std::string_view::npos) end = s.text.size();
  if (end == s.pos) return false;
  out->assign(s.text.substr(s.pos, end - s.pos));
  s.pos = end;
  return true;
}

// The times after the date or name: start hour and minute, then end hour and minute, each number
// followed by one skipped separator. Returns the number of numbers read.
int ScanTimes(Scanner& s, int count, DateSpec* parsed) {
  int* fields[4] = {&parsed->startHour, &parsed->startMinute, &parsed->endHour, &parsed->endMinute};
  for (int i = 0; i < count; i++) {
    if (!ScanNumber(s, fields[i])) return i;
    SkipByte(s);
  }
  return count;
}

// The month text up to "/", the day and the times, each followed by one skipped byte.
int ScanMonthDayAndTimes(Scanner& s, int timeCount, DateSpec* parsed) {
  std::string monthText;
  if (!ScanUntil(s, '/', &monthText)) return 0;
  parsed->month = MonthValue(monthText);
  SkipByte(s);
  if (!ScanNumber(s, &parsed->day)) return 1;
  SkipByte(s);
  return 2 + ScanTimes(s, timeCount, parsed);
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

size_t ReadDecimal(std::string_view text, size_t from, int* value) {
  size_t pos = from;
  while (pos < text.size() && IsScanBlank(static_cast<uint8_t>(text[pos]))) pos++;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    pos++;
  }
  if (pos >= text.size() || !IsDigit(static_cast<uint8_t>(text[pos]))) return 0;
  int64_t magnitude = 0;
  for (; pos < text.size() && IsDigit(static_cast<uint8_t>(text[pos])); pos++) {
    if (magnitude <= INT_MAX) magnitude = magnitude * 10 + (text[pos] - '0');
  }
  int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue > INT_MAX) signedValue = INT_MAX;
  if (signedValue < INT_MIN) signedValue = INT_MIN;
  *value = static_cast<int>(signedValue);
  return pos - from;
}

ScheduleLine SplitScheduleLine(std::string_view line) {
  ScheduleLine result;
  result.datePart = DatePartOf(line);
  // "%[^,]" reads at least one byte: a line that starts with its comma gives nothing at all.
  if (result.datePart.empty()) return result;
  Scanner s{line, result.datePart.size()};
  if (!SkipByte(s)) return result;
  ScanUntil(s, '\n', &result.text);
  return result;
}

std::string_view DatePartOf(std::string_view line) { return line.substr(0, line.find(',')); }

int WeekdayIndex(std::string_view name) {
  if (name.size() != 3) return -1;
  for (int day = 0; day < 7; day++) {
    const char* known = WEEKDAY_NAMES[day];
    if (AsciiLower(name[0]) == known[0] && AsciiLower(name[1]) == known[1] && AsciiLower(name[2]) == known[2]) {
      return day;
    }
  }
  return -1;
}

int MonthValue(std::string_view monthText) {
  if (monthText == "**") return EVERY_MONTH;
  int value = 0;
  ReadDecimal(monthText, 0, &value);
  return value;
}

int DateFormByLength(size_t length) {
  switch (length) {
    case 10: return 0;
    case 16: return 1;
    case 22: return 2;
    case 5: return 3;
    case 11: return 4;
    case 17: return 5;
    case 3: return 6;
    case 9: return 7;
    case 15: return 8;
    default: return -1;
  }
}

int ScanDateFields(std::string_view body, int form, DateSpec* parsed) {
  Scanner s{body};
  int timeCount = FormTimeCount(form) * 2;
  switch (FormGroup(form)) {
    case FULL_DATE_FORMS:
      if (!ScanNumber(s, &parsed->year)) return 0;
      SkipByte(s);
      return 1 + ScanMonthDayAndTimes(s, timeCount, parsed);
    case MONTH_DAY_FORMS:
      return ScanMonthDayAndTimes(s, timeCount, parsed);
    default: {
      if (timeCount == 0) {
        parsed->weekday = WeekdayIndex(body);
        return 1;
      }
      std::string name;
      if (!ScanUntil(s, '@', &name)) return 0;
      parsed->weekday = WeekdayIndex(name);
      SkipByte(s);
      return 1 + ScanTimes(s, timeCount, parsed);
    }
  }
}

DatePartForm ReadDatePartForm(std::string_view datePart) {
  DatePartForm part;
  if (!datePart.empty() && datePart[0] == '#') {
    part.importance = 1;
    datePart.remove_prefix(1);
  }
  part.body = datePart;
  part.form = DateFormByLength(datePart.size());
  return part;
}

DateSpec ParseDatePart(std::string_view datePart, int currentYear) {
  DateSpec parsed;
  parsed.year = currentYear - 1;
  DatePartForm part = ReadDatePartForm(datePart);
  parsed.importance = part.importance;
  if (part.form < 0) return parsed;
  int read = ScanDateFields(part.body, part.form, &parsed);
  parsed.yearSet = FormGroup(part.form) == FULL_DATE_FORMS && read >= 1;
  return parsed;
}
