// One sync of a schedule file with a CalDAV calendar collection: the server's events listed, the
// plan carried out there request by request, then the schedule and the record rewritten together
// under the schedule's lock.
#pragma once
#include <string>
#include <vector>

#include "caldav/dav_client.h"
#include "schedule/day_table.h"

struct SyncReport {
  int up = 0;          // lines put there as new events, and occurrences of a series there
                       // deleted or changed here
  int down = 0;        // events brought here new or changed
  int deleted = 0;     // events deleted there, and events whose lines were taken out here
  int conflicts = 0;
  std::vector<std::string> messages;   // UTF-8, one line each: the import's notes and the conflicts
};

// What stopped a sync; the schedule and the record are then as they were, and what was done
// on the server already is found there again by the next sync.
enum class SyncFailure {
  NONE,
  SERVER,            // a request failed: the DavFault in `fault`
  NOT_A_CALENDAR,    // the URL is no calendar collection
  NO_COLLECTION,     // nothing at the URL (404): the collection must be made on the server first
  SCHEDULE_NOT_READ,
  SCHEDULE_BUSY,     // an editor kept the schedule's lock
  NOT_WRITTEN,       // the schedule or the record could not be written: `reason` says why
  SYNC_BUSY,         // another sync of the schedule kept the sync's lock through the whole wait
  SYNC_LOCK_FAILED,  // the sync's lock cannot be had: `reason` says why
};

struct SyncOutcome {
  SyncFailure failure = SyncFailure::NONE;
  DavFault fault = DavFault::NONE;
  std::string detail;
  std::string reason{};   // NOT_WRITTEN, SYNC_LOCK_FAILED: why, when it can be told
  // NOT_WRITTEN of a record after the schedule was rewritten, and the old schedule could not be
  // put back: the schedule holds the sync's lines, its records beside it the last sync's.
  bool scheduleChanged = false;
};

// Makes the schedule `schedulePath` (made when missing) and the collection at `url` agree; `home`
// holds the .netrc, `today` starts the dated occurrences of rules no line form holds.
SyncOutcome SyncSchedule(const std::string& schedulePath, const std::string& url, const std::string& home,
                         const CalendarDate& today, SyncReport* report);

// What stopped a sync, in a few words (UTF-8); and how it left the schedule, after its path.
std::string SyncFailureMessage(const SyncOutcome& outcome);
const char* ScheduleAfterFailure(const SyncOutcome& outcome);
// The counts of a sync that went well: "up N, down N, deleted N, conflicts N".
std::string SyncSummary(const SyncReport& report);
