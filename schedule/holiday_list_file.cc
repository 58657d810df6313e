// Reading syukujitsu.csv: a header, then a date and a name on each line, in Shift-JIS.
#include "schedule/holiday_list_file.h"

#include "machine/dos_text.h"
#include "machine/sjis.h"
#include "schedule/day_table.h"
#include "system/file_identity.h"

namespace {

// Digits from `at` on, at most `most` of them and at least one; false when there are none.
bool TakeNumber(std::string_view text, size_t& at, size_t most, int& value) {
  size_t start = at;
  value = 0;
  while (at < text.size() && at - start < most && text[at] >= '0' && text[at] <= '9') value = value * 10 + (text[at++] - '0');
  return at > start;
}

// "yyyy/M/d," at the start of `line`, a day of the calendar; the offset of the name after it, or
// npos.
size_t DateOfLine(std::string_view line, ListedHoliday& holiday) {
  size_t at = 0;
  if (!TakeNumber(line, at, 4, holiday.year) || at != 4 || at >= line.size() || line[at++] != '/') return std::string_view::npos;
  if (!TakeNumber(line, at, 2, holiday.month) || at >= line.size() || line[at++] != '/') return std::string_view::npos;
  if (!TakeNumber(line, at, 2, holiday.day) || at >= line.size() || line[at++] != ',') return std::string_view::npos;
  if (holiday.month < 1 || holiday.month > 12 || holiday.day < 1 || holiday.day > DaysInMonth(holiday.year, holiday.month)) {
    return std::string_view::npos;
  }
  return at;
}

// The text of a name: a stray CR anywhere in it left out.
void AppendNameText(std::string& name, std::string_view text) {
  for (char c : text) {
    if (c != '\r') name += c;
  }
}

HolidayList NotOfForm() { return {HolidayListRead::NOT_OF_FORM, {}}; }

}  // namespace

HolidayList ParseHolidayList(std::string_view bytes) {
  static const std::string header = SJ("国民の祝日・休日月日,国民の祝日・休日名称");
  HolidayList list;
  std::string_view text = bytes.substr(0, TextLength(bytes));
  if (text.empty()) return NotOfForm();
  TextSpan first = NextTextLine(text, 0);
  if (text.substr(first.start, first.length) != header) return NotOfForm();
  for (size_t from = first.next; from < text.size();) {
    TextSpan span = NextTextLine(text, from);
    from = span.next;
    std::string_view line = text.substr(span.start, span.length);
    ListedHoliday holiday;
    size_t name = DateOfLine(line, holiday);
    if (name != std::string_view::npos) {
      AppendNameText(holiday.name, line.substr(name));
      list.days.push_back(std::move(holiday));
    } else if (line.find_first_not_of("\r ") == std::string_view::npos) {
      continue;
    } else if (!list.days.empty() && line.find(',') == std::string_view::npos) {
      AppendNameText(list.days.back().name, line);
    } else {
      return NotOfForm();
    }
  }
  for (const ListedHoliday& day : list.days) {
    if (day.name.empty() || InvalidSjisAt(day.name) != std::string::npos) return NotOfForm();
  }
  if (list.days.empty()) return NotOfForm();
  list.read = HolidayListRead::READ;
  return list;
}

HolidayList ReadHolidayListFile(const std::string& path) {
  if (!NameTaken(path)) return {HolidayListRead::ABSENT, {}};
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return {HolidayListRead::NOT_READABLE, {}};
  return ParseHolidayList(bytes);
}
