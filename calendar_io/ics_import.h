// The events of an iCalendar file as schedule lines, read one VCALENDAR at a time.
#pragma once
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "schedule_file/record_store.h"
#include "schedule/day_table.h"

// How an event came over.
enum class EventForm {
  AS_IS,      // one line per day it falls on, or one repeating line
  DATED,      // its occurrences from today up to one year ahead as dated lines (`reason` says why)
  LEFT_OUT,   // no line (`reason` says why)
  CANCELLED,  // no line: cancelled there (STATUS:CANCELLED); lines made of it before go as for a deletion
};

struct ImportedEvent {
  std::string uid;                  // empty when it has none
  std::string recurrenceId;         // for an instance that replaces one occurrence of a rule
  std::string text;                 // Shift-JIS, its text as the schedule gets it
  std::vector<std::string> lines;   // Shift-JIS schedule lines with their line ends
  EventForm form = EventForm::AS_IS;
  std::string reason;               // UTF-8; for DATED and LEFT_OUT
  // Its key as read (read_key.h) when its lines depend on nothing but that: no rule, no note.
  std::string readKey;
};

struct IcsImport {
  // In file order, every VCALENDAR's; a deque, which grows without copying what it holds.
  std::deque<ImportedEvent> events;
  // UTF-8, one line each: every event that did not come over as it was, and what was wrong in the
  // file (where a cut-off file ended, what could not be read, a time zone not found).
  std::vector<std::string> notes;
};

// The event for a message: its text in UTF-8, quoted.
std::string EventName(const ImportedEvent& event);

// Results of reading a calendar; ICS_NOT_COPIED when a file that cannot be read twice could not be
// copied to a temporary file.
enum IcsReadResult { ICS_READ = 0, ICS_NOT_ICALENDAR = 1, ICS_NOT_READ = 2, ICS_NOT_COPIED = 3 };

// Where a reading hands each event, in file order, and each note, as soon as it has them.
struct IcsSink {
  std::function<void(ImportedEvent&&)> event;
  std::function<void(std::string&&)> note;
};

// The events of every VCALENDAR in `ics`. A rule the schedule's forms cannot hold gives its dated
// occurrences from `today` up to one year ahead; zoned and UTC times are taken to the local time
// zone. ICS_NOT_ICALENDAR when it holds no VCALENDAR. A VEVENT whose key as read is one that
// `known` holds (an earlier import's record) is not parsed again: its event is made of the lines
// recorded with the key, which are what its reading gave.
IcsReadResult ReadIcsEvents(std::string_view ics, const CalendarDate& today, IcsImport* result,
                            RecordStore* known = nullptr);
// The same from `file`, open at its start, each event handed to `to` as it is read, with nothing
// held but the VEVENT being read; ICS_NOT_READ when it cannot be read. `known` may change between
// the events (an import records each as it merges it). A file that cannot be read twice
// (a pipe) is copied first to a temporary file beside the file `beside` (the schedule, where the
// import's result must fit too): the instances that replace an occurrence of a rule are read
// before the rules. ICS_NOT_COPIED when that copy cannot be made, errno then says why.
IcsReadResult StreamIcsEvents(std::FILE* file, const CalendarDate& today, const IcsSink& to, RecordStore* known,
                              const std::string& beside);
