// The rule of an event's old lines, shared by the import and the sync.
#include "calendar_io/event_lines.h"

#include <tuple>
#include <unordered_map>

#include "schedule/date_spec.h"
#include "schedule/entry_days.h"
#include "schedule/line_text.h"

namespace {

// A full date before today.
bool IsPast(std::string_view line, const CalendarDate& today) {
  CalendarDate d;
  if (!DayOfDatedLine(line, &d)) return false;
  return std::make_tuple(d.year, d.month, d.day) < std::make_tuple(today.year, today.month, today.day);
}

}  // namespace

bool DayOfDatedLine(std::string_view line, CalendarDate* day) {
  EntryDate entry;
  if (!ReadEntryDate(DatePartOf(line), &entry) || entry.group != FULL_DATE_FORMS || entry.date.month == EVERY_MONTH) return false;
  day->year = entry.date.year;
  day->month = entry.date.month;
  day->day = entry.date.day;
  return true;
}

LinesReplaced ReplaceEventLines(const std::vector<std::string>& made, const std::vector<std::string_view>& now,
                                EventDates dates, const CalendarDate& today,
                                const std::function<bool(std::string_view)>& takeOut,
                                const std::function<void(std::string_view)>& keep) {
  // Each new line keeps one old line of its text, as many times as it stands among the new.
  std::unordered_map<std::string_view, int> wanted;
  for (std::string_view line : now) wanted[line]++;
  LinesReplaced done;
  for (const std::string& old : made) {
    auto same = wanted.find(old);
    if (same != wanted.end() && same->second > 0) {
      same->second--;
      keep(old);
    } else if (dates == EventDates::FROM_TODAY && IsPast(old, today)) {
      keep(old);
    } else if (takeOut(old)) {
      done.takenOut++;
    } else {
      done.changedHere = true;
    }
  }
  return done;
}
