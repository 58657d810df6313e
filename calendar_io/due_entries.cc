// Each line read against the days the window touches, through the day lists' matcher, and kept
// when its start on one of them is due.
#include "calendar_io/due_entries.h"

#include <algorithm>
#include <string>
#include <vector>

#include "schedule/day_table.h"
#include "schedule/entry_days.h"
#include "schedule/starts_soon.h"

size_t PutDueLines(const std::vector<CalendarLines>& schedules, const DateTime& now, int window, DueAllDay allDay,
                   const HolidayCalendar& holidays, const AgendaPut& put) {
  struct Due {
    int minutesToStart;
    std::string line;
  };
  int nowMinutes = now.hour * 60 + now.minute;
  std::vector<CalendarDate> days;
  for (int k = 0; k * MINUTES_PER_DAY <= nowMinutes + window; k++) days.push_back(DatePlusDays(now.year, now.month, now.day, k));
  std::vector<Due> due;
  std::string line;
  for (const CalendarLines& schedule : schedules) {
    while (schedule.next(line)) {
      EntryDate when;
      if (!ReadEntryDate(DatePartOf(line), &when)) continue;
      if (when.date.startHour == -1) {
        if (allDay == DueAllDay::LEFT_OUT) continue;
        // At its day's midnight: before the day's timed entries, today's before all.
        for (size_t k = 0; k < days.size(); k++) {
          if (FallsOn(when, days[k]))
            due.push_back({MinutesToStart(static_cast<int>(k), 0, 0, nowMinutes),
                           AgendaLine(days[k], holidays, TakeAgendaEntry(when, line))});
        }
        continue;
      }
      for (size_t k = 0; k < days.size(); k++) {
        int minutes = MinutesToStart(static_cast<int>(k), when.date.startHour, when.date.startMinute, nowMinutes);
        if (FallsOn(when, days[k]) && StartsWithin(minutes, window))
          due.push_back({minutes, AgendaLine(days[k], holidays, TakeAgendaEntry(when, line))});
      }
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.minutesToStart < b.minutesToStart; });
  for (const Due& entry : due) put(entry.line);
  return due.size();
}
