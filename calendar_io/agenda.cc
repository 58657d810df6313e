// Building the agenda's lines from the day lists' reading of each line.
#include "calendar_io/agenda.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "calendar_io/entry_text.h"
#include "machine/sjis.h"
#include "schedule/date_spec.h"
#include "schedule/entry_days.h"
#include "schedule/japan_holidays.h"

namespace {

// The order within a day: entries without a time first, then by start time.
int StartKey(const AgendaEntry& entry) {
  const DateSpec& d = entry.when.date;
  return d.startHour == -1 ? -1 : d.startHour * 60 + d.startMinute;
}

// "hh:mm" of a time the date part gave (at most two digits each, as its forms read them).
void AppendTime(std::string& out, int hour, int minute) {
  char text[6];
  std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
  out += text;
}

// "hh:mm-hh:mm", "hh:mm" or nothing, padded to the width of the first; most lines of a large
// agenda have a time, so it is put together without a format of its own for the whole.
void AppendTimes(std::string& out, const DateSpec& d) {
  if (d.startHour == -1) {
    out.append(11, ' ');
    return;
  }
  AppendTime(out, d.startHour, d.startMinute);
  if (d.endHour == -1) {
    out.append(6, ' ');
    return;
  }
  out += '-';
  AppendTime(out, d.endHour, d.endMinute);
}

bool FallsInWindow(const EntryDate& when, const std::vector<CalendarDate>& window) {
  for (const CalendarDate& day : window) {
    if (FallsOn(when, day)) return true;
  }
  return false;
}

}  // namespace

AgendaEntry TakeAgendaEntry(const EntryDate& when, std::string_view line) {
  return AgendaEntry{when, BlankControls(SplitScheduleLine(line).text)};
}

// "2027/01/01(金)祝" or "2026/12/31(木)  ".
std::string AgendaDayText(const CalendarDate& day) {
  static const char* const kWeekdays[7] = {"日", "月", "火", "水", "木", "金", "土"};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", day.year, day.month, day.day);
  bool holiday = IsJapaneseHoliday(day.year, day.month, day.day);
  return buffer + std::string("(") + SJ(kWeekdays[day.weekday]) + ")" + (holiday ? SJ("祝") : "  ");
}

std::string AgendaLine(std::string_view dayText, const AgendaEntry& entry) {
  static const std::string important = std::string(SJ("重要")) + " ";
  std::string line(dayText);
  line += ' ';
  AppendTimes(line, entry.when.date);
  line += ' ';
  if (entry.when.date.importance == 1) line += important;
  line += entry.text;
  line += '\n';
  return line;
}

std::string AgendaLine(const CalendarDate& day, const AgendaEntry& entry) { return AgendaLine(AgendaDayText(day), entry); }

std::vector<std::string> AgendaLines(const std::vector<std::string>& lines, const CalendarDate& today, int days) {
  std::vector<std::string> agenda;
  PutAgenda(LinesFrom(lines), today, days, [&agenda](const std::string& line) { agenda.push_back(line); });
  return agenda;
}

size_t PutAgenda(const ScheduleLineSource& next, const CalendarDate& today, int days, const AgendaPut& put) {
  std::vector<CalendarDate> window;
  for (int k = 0; k < days; k++) window.push_back(DatePlusDays(today.year, today.month, today.day, k));
  std::deque<AgendaEntry> entries;
  std::string line;
  while (next(line)) {
    EntryDate when;
    if (ReadEntryDate(DatePartOf(line), &when) && FallsInWindow(when, window)) entries.push_back(TakeAgendaEntry(when, line));
  }
  size_t count = 0;
  std::vector<const AgendaEntry*> ofDay;
  for (const CalendarDate& day : window) {
    const std::string dayText = AgendaDayText(day);
    ofDay.clear();
    for (const AgendaEntry& entry : entries) {
      if (FallsOn(entry.when, day)) ofDay.push_back(&entry);
    }
    std::stable_sort(ofDay.begin(), ofDay.end(),
                     [](const AgendaEntry* a, const AgendaEntry* b) { return StartKey(*a) < StartKey(*b); });
    for (const AgendaEntry* entry : ofDay) {
      put(AgendaLine(dayText, *entry));
      count++;
    }
  }
  return count;
}
