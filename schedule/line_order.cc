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
  std::string_view body = ReadDatePartForm(DatePartOf(line)).body;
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

namespace {

// Whether `value` lies in low..high; `bits` receives it counted from `low`.
bool Fits(long long value, long long low, long long high, uint64_t* bits) {
  if (value < low || value > high) return false;
  *bits = static_cast<uint64_t>(value - low);
  return true;
}

}  // namespace

bool PackSortKey(const LineSortKey& key, uint64_t* packed) {
  // Bits 48-63 the date text's length (longer first), 22-47 the date, 0-21 the time text's length
  // and the start time; a part the order does not read stays 0.
  if (key.dateLength > 0xFFFF) return false;
  uint64_t result = static_cast<uint64_t>(0xFFFF - key.dateLength) << 48;
  if (!OrderedGroup(key.dateLength)) {
    *packed = result;
    return true;
  }
  uint64_t a = 0, b = 0, c = 0;
  bool fits;
  switch (key.dateLength) {
    case 3: fits = Fits(key.date[0], -1, 6, &a); break;
    case 5: fits = Fits(key.date[0], 0, 255, &a) && Fits(key.date[1], 0, 255, &b); a = a << 8 | b; break;
    default: fits = Fits(key.date[0], 0, 16383, &a) && Fits(key.date[1], 0, 63, &b) && Fits(key.date[2], 0, 63, &c);
             a = a << 12 | b << 6 | c;
             break;
  }
  uint64_t time = 0, hour = 0, minute = 0;
  if (!fits || !Fits(static_cast<long long>(key.timeLength), 0, 255, &time)) return false;
  if (key.timeLength == 5 || key.timeLength == 11) {
    if (!Fits(key.start[0], -1, 126, &hour) || !Fits(key.start[1], -1, 126, &minute)) return false;
  }
  *packed = result | a << 22 | time << 14 | hour << 7 | minute;
  return true;
}
