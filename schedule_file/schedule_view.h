// The schedule files of the one view: the main schedule, then the calendars of the list in its order.
#pragma once
#include <string>
#include <vector>

struct ViewedSchedule {
  std::string calendar;   // the calendar's name, empty for the main schedule
  std::string path;
};

struct ScheduleView {
  std::vector<ViewedSchedule> schedules;   // the main schedule first
  std::vector<std::string> problems;       // the list's lines not taken, the calendars last not fetched
};

// The main schedule and the calendars of the list in `home`. A calendar whose file is the main
// schedule's or an earlier calendar's, under whatever name, is left out: its entries are there
// already. A calendar whose last refresh failed keeps its copy in the view, and is named in
// `problems`. Without a list, the main schedule alone.
ScheduleView ViewSchedules(const std::string& home, const std::string& mainSchedule);

// The words for a calendar whose file was missing or could not be read, and so was left out of
// the view (Shift-JIS as the list wrote its path).
std::string CalendarNotRead(const ViewedSchedule& schedule);
