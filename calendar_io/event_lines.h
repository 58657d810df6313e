// The one rule by which an event brought in again (by an import or a sync) takes the place of the
// lines it made before: each old line goes while it is still there as made; a line changed here
// since stays. An event brought in as its dates from today on keeps its old lines dated before
// today, the history its new dates no longer cover; an event whose dates are given has all its
// old lines replaced, past or not.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "schedule/day_table.h"

// The year, month and day of a dated line (a full date, not one of every month); false for any
// other line.
bool DayOfDatedLine(std::string_view line, CalendarDate* day);

// Whether an event's lines are all of its dates, or its dates from today on only.
enum class EventDates { GIVEN, FROM_TODAY };

// What the rule did: how many old lines went, and whether one of them was no longer there as made.
struct LinesReplaced {
  int takenOut = 0;
  bool changedHere = false;
};

// The old lines `made` against the new lines `now`: a line in both stays where it is (`keep`), as
// does a line dated before `today` of an event FROM_TODAY; every other old line is handed to
// `takeOut`, which takes it out of the schedule and is true, or is false when the schedule no
// longer holds it as made.
LinesReplaced ReplaceEventLines(const std::vector<std::string>& made, const std::vector<std::string_view>& now,
                                EventDates dates, const CalendarDate& today,
                                const std::function<bool(std::string_view)>& takeOut,
                                const std::function<void(std::string_view)>& keep);
