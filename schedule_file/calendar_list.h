// The list of calendars shown beside the schedule (QX3_CALS.CFG) and where each one's entries are read.
#pragma once
#include <string>
#include <vector>

// The calendars shown beside the schedule, from QX3_CALS.CFG in the launcher's home.
enum class CalendarKind { FILE, ICS, CALDAV };
struct CalendarSource {
  std::string name;     // 1-8 letters or digits
  CalendarKind kind;
  std::string source;   // after "file:", "ics:" or "caldav:", as written
};
struct CalendarList {
  std::vector<CalendarSource> calendars;   // in the file's order
  std::vector<std::string> problems;       // lines not taken, each named (for line 25 / stderr)
};
// One line a calendar, "NAME,SOURCE", in Shift-JIS with CR LF; blank lines and lines that begin
// with ";" are skipped. A line that is not taken is left out and named in `problems`: a bad name,
// one named twice, an unknown kind, an empty source, an address not https:// (http:// only to
// this machine).
CalendarList ReadCalendarList(const std::string& home);   // no file: empty, no problems
// The schedule file a calendar's entries are read from: file: PATH (relative to home or
// absolute); ics: and caldav: home + "cals/NAME.dat".
std::string CalendarSchedulePath(const std::string& home, const CalendarSource& calendar);
