// The two-way rules of a sync: from the record of the last one, the schedule's lines now and the
// server's events now, what goes up, what comes down, what is deleted on which side, and where
// both sides changed the same entry.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "caldav/sync_state.h"
#include "calendar_io/event_lines.h"
#include "calendar_io/ics_export.h"
#include "schedule_file/import_record.h"

// An event on the server now, as the listing gave it. One with the ETag of the last sync's record
// is as the record has it: its uid and lines may be left empty, and are not read.
struct RemoteEvent {
  std::string href;
  std::string etag;
  bool readable = false;            // its data came and was iCalendar: uid and lines are its own
  std::string uid;
  std::vector<std::string> lines;   // as the import makes them: Shift-JIS, without line ends
  EventDates dates = EventDates::GIVEN;   // FROM_TODAY when the import dated a rule from today on
};

// A line of the schedule to put on the server as a new event.
struct PlannedPut {
  std::string href;
  std::string uid;
  std::string calendar;             // the export's VCALENDAR of the line alone
  std::string line;
};

struct PlannedDelete {
  std::string href;
  std::string etag;
};

// A line of a rule's dated occurrence that was changed here, and the line that stands for it now.
struct OccurrenceChange {
  std::string oldLine;
  PlannedPut now;                   // put as a new event of its own if the series cannot hold it
};

// A series there, a rule that came down as its dated occurrences, some of whose lines were
// deleted or changed here: as a phone does it, a deleted occurrence becomes an EXDATE of the
// series and a changed one an instance of its own (RECURRENCE-ID), in the same resource.
struct PlannedSeriesEdit {
  SyncedEvent event;                // as the last sync left it, with only its lines still here
  std::vector<std::string> deleted;   // its lines deleted here, dated today or later
  std::vector<OccurrenceChange> changed;
};

// One entry both sides changed; the two versions are kept.
struct SyncConflict {
  std::string hereLine;             // the line as the last sync left it here
  std::vector<std::string> thereLines;
};

struct SyncPlan {
  std::vector<PlannedPut> puts;
  std::vector<PlannedDelete> deletes;
  std::vector<PlannedSeriesEdit> edits;  // their events are added to the record as they are sent
  std::vector<std::string> removeHere;   // lines to take out of the schedule, each once, if still there
  std::vector<std::string> addHere;      // lines to add to it
  std::vector<SyncedEvent> events;       // the record once done; the puts' events are added as they succeed
  std::vector<SyncConflict> conflicts;
  std::vector<RecordedEvent> imported;   // the import record's changes: the lines each event that came
                                         // down made, none for one whose lines went
  int down = 0;                          // events that came down new or changed
  int deletedHere = 0;                   // events deleted there whose lines go here
};

// The lines an import made of the event of a UID (by --import-ics, or a sync with another
// record), or null; valid until the next call.
using RecordedLookup = std::function<const RecordedEvent*(std::string_view uid)>;

// `lines` are the schedule's lines without line ends, `exported` their export's events (UIDs
// and data), `madeBy` what imports made of a UID, `remote` every event on the server now,
// `collectionPath` the collection's path ending with "/" (where new events are put). With an
// empty `last` (a first sync) nothing is deleted: events and lines are matched by UID (of the
// export, or of an import) and by content. An event changed there replaces its lines here by the
// rule of an event's old lines (calendar_io/event_lines.h), as of `today`. A series' line dated
// today or later that is gone here is an occurrence deleted, unless a new dated line here shares
// its day or its text: that one is the occurrence changed. An event of `last` marked in
// `sameThere` (by its index) and not in `remote` is on the server as the last sync left it.
SyncPlan PlanSync(SyncState last, const std::vector<std::string>& lines, const std::vector<ExportedEvent>& exported,
                  const RecordedLookup& madeBy, const std::vector<RemoteEvent>& remote, const std::string& collectionPath,
                  const CalendarDate& today, const std::vector<bool>& sameThere = {});

// The schedule's pieces (lines with their line ends, as the editor's rewrite reads them) with
// the plan's lines taken out and added: a line is taken out only while it is there as it was made.
std::vector<std::string> ApplyPlanHere(const std::vector<std::string>& pieces, const SyncPlan& plan);
