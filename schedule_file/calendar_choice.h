// The calendar of the launcher's list that planedt --calendar NAME edits: a synced or another
// schedule file, never a subscribed one, which the next refresh would replace.
#pragma once
#include <string>

enum class CalendarChoice {
  EDITABLE,     // `path` is its schedule file
  NOT_LISTED,   // no calendar of the list has that name
  SUBSCRIBED,   // an ics: calendar, read-only
};

struct ChosenCalendar {
  CalendarChoice choice = CalendarChoice::NOT_LISTED;
  std::string path;
};

// The calendar `name` of the list in the launcher's home `home`.
ChosenCalendar ChooseCalendar(const std::string& home, const std::string& name);
