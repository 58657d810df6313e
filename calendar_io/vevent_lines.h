// One VEVENT as schedule lines, for the reading of an iCalendar file (ics_import), which hands it
// each VEVENT whole with the zones of its VCALENDAR.
#pragma once
#include <libical/ical.h>

#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "calendar_io/ics_import.h"
#include "schedule/day_table.h"

// The starts of instances that other VEVENTs of the same UID replace (RECURRENCE-ID).
using ReplacedStarts = std::map<std::string, std::set<time_t>>;

// One VEVENT as read: its event and the notes of its reading, until they are handed on.
struct EventRead {
  ImportedEvent event;
  std::vector<std::string> notes;
};

// Whether a time is a wall-clock time as written: a date, or a time of no zone.
bool IsFloating(const icaltimetype& t);

// The seconds of a time as the starts of ReplacedStarts count them: floating times and dates are
// wall-clock times as written, which libical counts as UTC seconds.
time_t SecondsOf(const icaltimetype& t);

// The date `plusDays` days after `day`, as an iCalendar date.
icaltimetype DateValue(const CalendarDate& day, int plusDays = 0);

// The entry text of an event's SUMMARY.
std::string EntryTextOf(icalcomponent* event);

// The event as it came over, and its note, into `result`.
void Settle(ImportedEvent&& event, EventRead* result);

// The lines of `event` (inside a VCALENDAR holding its zones), a rule's dated occurrences from
// `today` up to one year ahead, less the starts `replaced` holds for its UID.
void ReadEvent(icalcomponent* event, const CalendarDate& today, const ReplacedStarts& replaced, EventRead* result);
