// The order of schedule lines by the date and time texts of their date parts.
#include "schedule/line_order.h"

#include <string>

#include "schedule/date_spec.h"

namespace {

// The start time of a time text, "%d%*c%d": hour and minute as far as they can be read.
void ScanStartTime(std::string_view text, int start[2]) {
  size_t pos = ReadDecimal(text, 0, &start[0]);
  if (pos == 0 || ++pos > text.size()) return;
  ReadDecimal(text, pos, &start[1]);
}

bool OrderedGroup(size_t dateLength) { return dateLength == 3 || dateLength == 5 || dateLength == 10; }

}  // namespace

LineSortKey SortKeyOf(std::string_view line, int currentYear) {
  std::string datePart = SplitScheduleLine(line).datePart;
  std::string_view body = ReadDatePartForm(datePart).body;
  size_t at = body.find('@');
  std::string_view dateText = body.substr(0, at);
  std::string_view timeText = at == std::string_view::npos ? std::string_view() : body.substr(at + 1);
  LineSortKey key;
  key.dateLength = dateText.size();
  key.timeLength = timeText.size();
  DateSpec parsed;
  parsed.year = currentYear - 1;
  switch (dateText.size()) {
    case 3:
      key.date[0] = WeekdayIndex(dateText);
      break;
    case 5:
      ScanDateFields(dateText, 3, &parsed);
      key.date[0] = parsed.month;
      key.date[1] = parsed.day;
      break;
    case 10:
      ScanDateFields(dateText, 0, &parsed);
      key.date[0] = parsed.year;
      key.date[1] = parsed.month;
      key.date[2] = parsed.day;
      break;
    default:
      break;
  }
  if (key.timeLength == 5 || key.timeLength == 11) {
    key.start[0] = key.start[1] = -1;
    ScanStartTime(timeText, key.start);
  }
  return key;
}

bool SortsBefore(const LineSortKey& a, const LineSortKey& b) {
  if (a.dateLength != b.dateLength) return a.dateLength > b.dateLength;
  if (!OrderedGroup(a.dateLength)) return false;
  for (int k = 0; k < 3; ++k) {
    if (a.date[k] != b.date[k]) return a.date[k] < b.date[k];
  }
  if (a.timeLength != b.timeLength) return a.timeLength < b.timeLength;
  if (a.timeLength != 5 && a.timeLength != 11) return false;
  if (a.start[0] != b.start[0]) return a.start[0] < b.start[0];
  return a.start[1] < b.start[1];
}

bool ScheduleLineBefore(std::string_view pending, std::string_view next, int currentYear) {
  return SortsBefore(SortKeyOf(next, currentYear), SortKeyOf(pending, currentYear));
}
