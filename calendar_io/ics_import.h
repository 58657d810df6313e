// The events of an iCalendar file as schedule lines, and their addition to the schedule file
// through the editor's own rewrite.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "planedt/rewrite_result.h"
#include "schedule/day_table.h"

struct IcsImport {
  std::vector<std::string> lines;   // Shift-JIS schedule lines with their line ends, in event order
  std::vector<std::string> notes;   // UTF-8, one for each event that did not come over as it was
};

// Results of reading a calendar.
enum IcsReadResult { ICS_READ = 0, ICS_NOT_ICALENDAR = 1 };

// The schedule lines of every VEVENT in `ics`. A rule the schedule's forms cannot hold gives its
// dated occurrences from `today` up to one year ahead; zoned and UTC times are taken to the local
// time zone.
IcsReadResult ReadIcsEvents(std::string_view ics, const CalendarDate& today, IcsImport* result);

// Adds to the schedule file `path` (made when it is missing) the `lines` it does not hold yet, in
// one rewrite under the schedule's lock; `added` receives how many were new. A RewriteResult of
// the editor's rewrite (BUSY while an editor holds the lock).
RewriteResult AddScheduleLines(const std::string& path, const std::vector<std::string>& lines, int* added);
