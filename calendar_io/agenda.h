// The agenda: the entries of today and the days after it, one line each, on the launcher's own
// date matching, so that it, the panel and the coming list never disagree.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar_io/line_source.h"
#include "schedule/day_table.h"
#include "schedule/entry_days.h"
#include "schedule/holiday_calendar.h"

// An entry as the agenda shows it: its date as the day lists read it, its text with its control
// characters as blanks, and the calendar it comes from.
struct AgendaEntry {
  EntryDate when;
  std::string text;
  std::string calendar;   // empty for the main schedule
};
// The entry of a schedule line as read whose date part gave `when`, of `calendar` (none: the main schedule).
AgendaEntry TakeAgendaEntry(const EntryDate& when, std::string_view line, std::string_view calendar = {});
// The agenda's line of the entry on `day` (Shift-JIS, with "\n"), as described below, its holiday
// mark from `holidays`, the calendar the launcher shows.
std::string AgendaLine(const CalendarDate& day, const HolidayCalendar& holidays, const AgendaEntry& entry);
// The same from the day's part of it, AgendaDayText(day, holidays), made once for all the day's entries.
std::string AgendaDayText(const CalendarDate& day, const HolidayCalendar& holidays);
std::string AgendaLine(std::string_view dayText, const AgendaEntry& entry);
// "[NAME] " before the entry of a calendar beside the main schedule, as the agenda and the search
// write it; nothing for the main schedule's (an empty name).
std::string CalendarMark(std::string_view calendar);
// 日 to 土 (Shift-JIS) for a weekday 0 (Sunday) to 6, as the agenda writes it.
const char* JapaneseWeekdayName(int weekday);

using AgendaPut = std::function<void(const std::string& line)>;
// The agenda's lines (Shift-JIS, each with "\n") for `days` days from `today`, handed to `put` as
// they are made, from the lines of the schedules as read, each read once, line by line: only the
// entries that fall on a day of the window are kept. A line: the date, the weekday, "祝" on a day
// off of `holidays`, "[NAME] " for an entry of a calendar beside the main schedule, the times,
// "重要" for the mark and the text (its control characters as blanks). Days stand in order;
// within a day the entries without a time come first, then the others by start time, ties in the
// order of the schedules and of their lines; a day without entries has no line. The count of lines.
size_t PutAgenda(const std::vector<CalendarLines>& schedules, const CalendarDate& today, int days,
                 const HolidayCalendar& holidays, const AgendaPut& put);
