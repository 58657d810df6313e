// A calendar found by its name in the launcher's list of calendars.
#include "schedule_file/calendar_choice.h"

#include "schedule_file/calendar_list.h"

ChosenCalendar ChooseCalendar(const std::string& home, const std::string& name) {
  for (const CalendarSource& calendar : ReadCalendarList(home).calendars) {
    if (calendar.name != name) continue;
    if (calendar.kind == CalendarKind::ICS) return {CalendarChoice::SUBSCRIBED, CalendarSchedulePath(home, calendar)};
    return {CalendarChoice::EDITABLE, CalendarSchedulePath(home, calendar)};
  }
  return {};
}
