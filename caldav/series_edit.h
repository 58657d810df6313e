// A series on the server (a rule and the instances that replace some of its dates) changed as a
// phone changes one occurrence of it: one deleted becomes an EXDATE of the rule, one changed an
// instance of its own (RECURRENCE-ID) in the same resource, both in the time zone of the rule's start.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "machine/calendar_date.h"

// One occurrence's line as it came down, and what stands for it here now.
struct SeriesChange {
  std::string oldLine;
  std::string newEvent;   // the export's VCALENDAR of the line here now; empty when deleted here
  std::string newLine;
};

struct EditedSeries {
  std::string calendar;             // the resource's new data; empty when no change could be made
  std::vector<std::string> lines;   // the lines the import makes of it
  std::vector<bool> made;           // of each change, whether the new data holds it
};

// The changes made to the series in `calendar` (the resource's data), each where one occurrence
// gives its old line alone and the import of the data changed gives the lines of before with that
// line taken out and the new one in; a change that no occurrence holds so is left out.
// `stampSeconds` is the DTSTAMP of the instances made.
EditedSeries EditSeries(std::string_view calendar, const std::vector<SeriesChange>& changes, const CalendarDate& today,
                        int64_t stampSeconds);
