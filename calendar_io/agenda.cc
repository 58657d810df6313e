// Building the agenda's lines from the day lists' reading of each line.
#include "calendar_io/agenda.h"

#include <cstdio>

#include "calendar_io/entry_text.h"
#include "machine/sjis.h"
#include "schedule/date_spec.h"
#include "schedule/entry_days.h"
#include "schedule/japan_holidays.h"

namespace {

struct AgendaEntry {
  EntryDate when;
  std::string text;
};

// "hh:mm-hh:mm", "hh:mm" or nothing, padded to the width of the first.
std::string TimesText(const DateSpec& d) {
  char buffer[32];
  if (d.startHour == -1) {
    std::snprintf(buffer, sizeof buffer, "%11s", "");
  } else if (d.endHour == -1) {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d      ", d.startHour, d.startMinute);
  } else {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d-%02d:%02d", d.startHour, d.startMinute, d.endHour, d.endMinute);
  }
  return buffer;
}

// "2027/01/01(金)祝" or "2026/12/31(木)  ".
std::string DateText(const CalendarDate& day) {
  static const char* const kWeekdays[7] = {"日", "月", "火", "水", "木", "金", "土"};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", day.year, day.month, day.day);
  bool holiday = IsJapaneseHoliday(day.year, day.month, day.day);
  return buffer + std::string("(") + SJ(kWeekdays[day.weekday]) + ")" + (holiday ? SJ("祝") : "  ");
}

}  // namespace

std::vector<std::string> AgendaLines(const std::vector<std::string>& lines, const CalendarDate& today, int days) {
  std::vector<AgendaEntry> entries;
  for (const std::string& line : lines) {
    ScheduleLine split = SplitScheduleLine(line);
    AgendaEntry entry;
    if (!ReadEntryDate(split.datePart, &entry.when)) continue;
    entry.text = BlankControls(split.text);
    entries.push_back(std::move(entry));
  }
  std::vector<std::string> agenda;
  for (int k = 0; k < days; k++) {
    CalendarDate day = DatePlusDays(today.year, today.month, today.day, k);
    for (const AgendaEntry& entry : entries) {
      if (!FallsOn(entry.when, day)) continue;
      std::string line = DateText(day) + " " + TimesText(entry.when.date) + " ";
      if (entry.when.date.importance == 1) line += std::string(SJ("重要")) + " ";
      agenda.push_back(line + entry.text + "\n");
    }
  }
  return agenda;
}
