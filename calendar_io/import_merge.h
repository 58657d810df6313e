// What an import does to the schedule: each event's lines added, put in the place of the lines
// an earlier import made of it, or found already there, by hashes of the schedule's lines, of
// the UIDs of its own export and of the import record; then the schedule and the record written
// under the schedule's lock.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar_io/ics_import.h"
#include "schedule_file/record_store.h"
#include "schedule_file/rewrite_result.h"
#include "schedule/day_table.h"

enum class ImportAction {
  ADDED,              // its lines were new
  UPDATED,            // its lines took the place of those made of it before (same UID)
  UPDATED_KEPT_OLD,   // as UPDATED, but a line made before was changed since and stays beside
  ALREADY_THERE,      // every line of it was there
  LEFT_OUT,           // no line (see the event's reason)
  CANCELLED,          // cancelled there: the lines made of it before taken out where still as made
};

struct EventOutcome {
  ImportAction action = ImportAction::ADDED;
  std::vector<std::string> added;     // lines added, without line ends
  std::vector<std::string> removed;   // lines taken out for it, without line ends
};

struct ScheduleImport {
  RewriteResult result = RewriteResult::OK;
  IcsReadResult read = ICS_READ;       // what reading the events gave; nothing is written unless ICS_READ
  std::vector<EventOutcome> outcomes;  // of ImportIntoSchedule
  bool recordWritten = true;           // false when the schedule was written but the record not
};

// The events of an import handed to `take` one at a time as they are read, with the record an
// earlier import left (it changes as they are taken); what reading them gave.
using EventFeed =
    std::function<IcsReadResult(RecordStore& known, const std::function<void(ImportedEvent&&)>& take)>;
// Told of each event as soon as it is merged, with what it did.
using OutcomeSink = std::function<void(const ImportedEvent& event, const EventOutcome& outcome)>;

// The import into the schedule file `path` (made when it is missing) in one rewrite of it and of
// its record under its lock, which is held while the events are read. An event of the schedule's
// own export is known by its UID, of `fileIdentity` (what ScheduleIdentity gives, empty when none
// is kept) or of the path its exports named it by before; with `dryRun` only what it
// would do, with nothing changed. RewriteResult::BUSY while an editor holds the lock;
// RewriteResult::NOT_READ for a schedule that is there but cannot be read.
ScheduleImport StreamIntoSchedule(const std::string& path, std::string_view fileIdentity, const EventFeed& feed,
                                  const CalendarDate& today, bool dryRun, const OutcomeSink& told);
// The same with events read before, their outcomes in `outcomes`.
ScheduleImport ImportIntoSchedule(const std::string& path, std::string_view fileIdentity, const IcsImport& events,
                                  const CalendarDate& today, bool dryRun);
