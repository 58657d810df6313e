// Building the agenda's lines from the day lists' reading of each line.
#include "calendar_io/agenda.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <vector>

#include "calendar_io/entry_text.h"
#include "machine/sjis.h"
#include "schedule/date_spec.h"
#include "schedule/entry_days.h"

namespace {

// The order within a day: entries without a time first, then by start time.
int64_t StartKey(const AgendaEntry& entry) {
  const DateSpec& d = entry.when.date;
  return d.startHour == -1 ? -1 : int64_t{d.startHour} * 60 + d.startMinute;
}

// The keys a counting sort takes: no time, and the times of two-digit hours and minutes.
constexpr int64_t COUNTED_KEYS = 1 + 99 * 60 + 99 + 1;

// The entries of a day in that order, equal keys in file order: a counting sort, linear however
// many entries a day has; a time of more digits (a line may hold any number) sorts them as a
// stable sort does.
void SortByStart(const std::vector<const AgendaEntry*>& ofDay, std::vector<const AgendaEntry*>& sorted) {
  sorted = ofDay;
  bool counted = std::all_of(ofDay.begin(), ofDay.end(), [](const AgendaEntry* entry) {
    return StartKey(*entry) + 1 >= 0 && StartKey(*entry) + 1 < COUNTED_KEYS;
  });
  if (!counted) {
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const AgendaEntry* a, const AgendaEntry* b) { return StartKey(*a) < StartKey(*b); });
    return;
  }
  std::vector<size_t> at(COUNTED_KEYS + 1, 0);
  for (const AgendaEntry* entry : ofDay) at[StartKey(*entry) + 2]++;
  for (int64_t k = 1; k <= COUNTED_KEYS; k++) at[k] += at[k - 1];
  for (const AgendaEntry* entry : ofDay) sorted[at[StartKey(*entry) + 1]++] = entry;
}

// "hh:mm" of a time the date part gave: two digits each, as a format gives them; numbers of more
// digits (a line may hold any) through the format itself.
void AppendTime(std::string& out, int hour, int minute) {
  if (hour >= 0 && hour <= 99 && minute >= 0 && minute <= 99) {
    const char text[5] = {static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10), ':',
                          static_cast<char>('0' + minute / 10), static_cast<char>('0' + minute % 10)};
    out.append(text, sizeof text);
    return;
  }
  char text[32];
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

AgendaEntry TakeAgendaEntry(const EntryDate& when, std::string_view line, std::string_view calendar) {
  return AgendaEntry{when, BlankControls(SplitScheduleLine(line).text), std::string(calendar)};
}

std::string CalendarMark(std::string_view calendar) {
  return calendar.empty() ? std::string() : "[" + std::string(calendar) + "] ";
}

const char* JapaneseWeekdayName(int weekday) {
  static const char* const kWeekdays[7] = {"日", "月", "火", "水", "木", "金", "土"};
  return SJ(kWeekdays[weekday]);
}

// "2027/01/01(金)祝" or "2026/12/31(木)  ".
std::string AgendaDayText(const CalendarDate& day, const HolidayCalendar& holidays) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", day.year, day.month, day.day);
  bool holiday = holidays.IsHoliday(day.year, day.month, day.day);
  return buffer + std::string("(") + JapaneseWeekdayName(day.weekday) + ")" + (holiday ? SJ("祝") : "  ");
}

namespace {

// The agenda's line after what `line` holds: a large agenda makes its lines in one string.
void AppendAgendaLine(std::string& line, std::string_view dayText, const AgendaEntry& entry) {
  static const std::string important = std::string(SJ("重要")) + " ";
  line += dayText;
  line += ' ';
  line += CalendarMark(entry.calendar);
  AppendTimes(line, entry.when.date);
  line += ' ';
  if (entry.when.date.importance == 1) line += important;
  line += entry.text;
  line += '\n';
}

}  // namespace

std::string AgendaLine(std::string_view dayText, const AgendaEntry& entry) {
  std::string line;
  AppendAgendaLine(line, dayText, entry);
  return line;
}

std::string AgendaLine(const CalendarDate& day, const HolidayCalendar& holidays, const AgendaEntry& entry) {
  return AgendaLine(AgendaDayText(day, holidays), entry);
}

size_t PutAgenda(const std::vector<CalendarLines>& schedules, const CalendarDate& today, int days,
                 const HolidayCalendar& holidays, const AgendaPut& put) {
  std::vector<CalendarDate> window;
  for (int k = 0; k < days; k++) window.push_back(DatePlusDays(today.year, today.month, today.day, k));
  std::deque<AgendaEntry> entries;
  std::string line;
  for (const CalendarLines& schedule : schedules) {
    while (schedule.next(line)) {
      EntryDate when;
      if (ReadEntryDate(DatePartOf(line), &when) && FallsInWindow(when, window))
        entries.push_back(TakeAgendaEntry(when, line, schedule.calendar));
    }
  }
  size_t count = 0;
  std::vector<const AgendaEntry*> ofDay, sorted;
  std::string shown;   // the line being handed over, its room kept from line to line
  for (const CalendarDate& day : window) {
    const std::string dayText = AgendaDayText(day, holidays);
    ofDay.clear();
    for (const AgendaEntry& entry : entries) {
      if (FallsOn(entry.when, day)) ofDay.push_back(&entry);
    }
    SortByStart(ofDay, sorted);
    for (const AgendaEntry* entry : sorted) {
      shown.clear();
      AppendAgendaLine(shown, dayText, *entry);
      put(shown);
      count++;
    }
  }
  return count;
}
