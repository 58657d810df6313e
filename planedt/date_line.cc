// The pieces of the shown date line.
#include "planedt/date_line.h"

#include <cstdio>

#include "machine/sjis.h"
#include "schedule/day_table.h"

namespace {

std::string Formatted(const char* format, int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// "--" and the separator when unset (-1), else the two digits.
std::string TimePiece(int value, const char* unset, const char* format) {
  // Only -1 counts as unset, so 0 is a real value: hour 0 gives "00:" while hour -1 gives "--:".
  return value == -1 ? std::string(unset) : Formatted(format, value);
}

}  // namespace

std::string DateLineText(const DateSpec& parsed, const char* yearFormat) {
  std::string line = parsed.yearSet ? Formatted(yearFormat, parsed.year) : std::string("----/");
  // Month and day use 0 for unset, unlike the times; EVERY_MONTH has to be caught before the value
  // is formatted as a number.
  line += parsed.month == 0 ? std::string("--/") : parsed.month == EVERY_MONTH ? std::string("**/") : Formatted("%02d/", parsed.month);
  line += parsed.day == 0 ? std::string("-- ") : Formatted("%02d ", parsed.day);
  line += std::string("(") + WeekdayName(parsed.weekday) + ") ";
  line += TimePiece(parsed.startHour, "--:", "%02d:");
  // The separator stands even between unset times, which keeps the width fixed: 5+3+3+6 columns
  // through the weekday, then 5+4+6, make 32.
  line += TimePiece(parsed.startMinute, "--", "%02d") + SJ(" ～ ");
  line += TimePiece(parsed.endHour, "--:", "%02d:");
  line += TimePiece(parsed.endMinute, "-- ", "%02d ");
  return line;
}
