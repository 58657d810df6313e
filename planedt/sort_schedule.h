// Sorting the schedule file: full dates, then month/day entries, then weekday entries, each in
// calendar order and by start time within a day; lines that compare equal keep their order.
#pragma once
#include <string>

#include "schedule_file/rewrite_result.h"
#include "schedule/line_order.h"

// Sorts the file in one rewrite under the lock, to the order that bubble passes over it would
// leave (a last line without line end gets one when it moves up, and its order key may change with
// it): OK, NOT_READ, NOT_WRITTEN or BUSY.
RewriteResult SortScheduleFile(const std::string& path, int currentYear);

// Asks, shows the busy box while it sorts: 1 when the file was sorted, 0 when declined or failed.
ListChange SortSchedule(const std::string& path);
