// The date part of each form printed in its fixed widths, then the text.
#include "schedule/line_text.h"

#include <cstdio>

#include "schedule/day_table.h"

namespace {

// "01" to "12", or "**" for every month.
std::string MonthText(int month) {
  if (month == EVERY_MONTH) return "**";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", month);
  return buffer;
}

}  // namespace

std::string BuildScheduleLine(const DateSpec& values, int form, std::string_view text) {
  // The longest form, 2, prints seven numbers of at most 11 characters for a 32-bit int and seven
  // separators, 84 in all, so the date part fits whatever the values; the text is appended outside
  // the buffer.
  char buffer[160];
  std::string month = MonthText(values.month);
  const char* weekday = WeekdayName(values.weekday);
  int y = values.year, d = values.day;
  int sh = values.startHour, sm = values.startMinute, eh = values.endHour, em = values.endMinute;
  switch (form) {
    case 0: std::snprintf(buffer, sizeof buffer, "%04d/%s/%02d,", y, month.c_str(), d); break;
    case 1: std::snprintf(buffer, sizeof buffer, "%04d/%s/%02d@%02d:%02d,", y, month.c_str(), d, sh, sm); break;
    case 2: std::snprintf(buffer, sizeof buffer, "%04d/%s/%02d@%02d:%02d-%02d:%02d,", y, month.c_str(), d, sh, sm, eh, em); break;
    case 3: std::snprintf(buffer, sizeof buffer, "%s/%02d,", month.c_str(), d); break;
    case 4: std::snprintf(buffer, sizeof buffer, "%s/%02d@%02d:%02d,", month.c_str(), d, sh, sm); break;
    case 5: std::snprintf(buffer, sizeof buffer, "%s/%02d@%02d:%02d-%02d:%02d,", month.c_str(), d, sh, sm, eh, em); break;
    case 6: std::snprintf(buffer, sizeof buffer, "%s,", weekday); break;
    case 7: std::snprintf(buffer, sizeof buffer, "%s@%02d:%02d,", weekday, sh, sm); break;
    // Takes form 8 and also any value outside 0-7; a weekday outside 0-6 prints as "---" here.
    default: std::snprintf(buffer, sizeof buffer, "%s@%02d:%02d-%02d:%02d,", weekday, sh, sm, eh, em); break;
  }
  // Only an importance of exactly 1 gets the mark; other values print like an ordinary entry.
  std::string line = values.importance == 1 ? "#" : "";
  return line + buffer + std::string(text) + "\n";
}
