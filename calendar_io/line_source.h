// The schedule's lines handed to the calendar modes one at a time, so that none holds the file,
// with the calendar each comes from.
#pragma once
#include <functional>
#include <string>
#include <vector>

// The next schedule line as read, with its line end when it has one; false after the last.
using ScheduleLineSource = std::function<bool(std::string& line)>;

// The lines of one schedule of the view: the main schedule's (no calendar name) or a calendar's.
struct CalendarLines {
  std::string calendar;   // the calendar's name, empty for the main schedule
  ScheduleLineSource next;
};

// The lines of `lines`, which must outlive the source, in order.
inline ScheduleLineSource LinesFrom(const std::vector<std::string>& lines) {
  return [&lines, at = size_t{0}](std::string& line) mutable {
    if (at == lines.size()) return false;
    line = lines[at++];
    return true;
  };
}
