// Sorting the schedule file: full dates, then month/day entries, then weekday entries, each in
// calendar order and by start time within a day; lines that compare equal keep their order.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "schedule/line_order.h"

// One pass of the bubble sort over the pieces: the pending line moves on past every line that
// must come before it. A line written before another gets its line end when it has none.
// Returns whether any two lines were exchanged.
bool SortPass(std::vector<std::string>& pieces, int currentYear);

// The pieces as the repeated passes leave them, until a pass exchanges nothing.
std::vector<std::string> SortedSchedulePieces(std::vector<std::string> pieces, int currentYear);

// Sorts the file in one rewrite under the lock: REWRITE_OK, REWRITE_NOT_READ, REWRITE_NOT_WRITTEN
// or REWRITE_BUSY.
int SortScheduleFile(const std::string& path, int currentYear);

// Asks, shows the busy box while it sorts: 1 when the file was sorted, 0 when declined or failed.
int SortSchedule(const std::string& path);
