// The requests of a sync in order: the collection's properties, its events (sync-collection from
// the last token where offered, else a calendar-query of all), the deletes and puts of the plan
// (a 412 starts the whole round again once), and last the local rewrite with the record.
#include "caldav/calendar_sync.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <unordered_map>

#include "caldav/dav_xml.h"
#include "caldav/resource_event.h"
#include "caldav/series_edit.h"
#include "caldav/sync_lock.h"
#include "caldav/sync_plan.h"
#include "caldav/sync_state.h"
#include "calendar_io/calendar_modes.h"
#include "schedule_file/record_store.h"
#include "schedule_file/schedule_file.h"
#include "schedule_file/import_record.h"
#include "machine/clock.h"
#include "machine/dos_text.h"
#include "machine/sjis.h"
#include "schedule_file/rewrite_lock.h"
#include "schedule_file/temp_rewrite.h"
#include "system/file_replace.h"
#include "system/write_failure.h"

namespace {

constexpr int ROUNDS = 2;   // a first round, and one more after a 412

SyncOutcome Failed(DavFault fault, const std::string& detail) { return SyncOutcome{SyncFailure::SERVER, fault, detail}; }

// A write of `path` that just failed, with the reason the failed call left in errno.
SyncOutcome NotWritten(const std::string& path) {
  int error = errno;
  SyncOutcome failed{SyncFailure::NOT_WRITTEN, DavFault::NONE, path};
  failed.reason = WriteFailureReason(path, error);
  return failed;
}

// A member's event as the import reads it; its notes go to the report when it is new or changed.
RemoteEvent ReadMember(const DavMember& member, const CalendarDate& today, SyncReport* report) {
  return ReadResource(member.href, member.etag, member.calendarData, today, &report->messages);
}

// One round's view of the server.
struct ServerView {
  std::string syncToken;
  std::vector<RemoteEvent> events;
};

// The events on the server now. With a token the server tells only what changed since, and the
// rest is as the record has it.
SyncOutcome ListServer(DavClient& client, const std::string& url, const SyncState& last, const CalendarDate& today,
                       ServerView* view, SyncReport* report) {
  DavAnswer props = client.Send({"PROPFIND", url, {"Depth: 0", "Content-Type: application/xml; charset=utf-8"},
                                 PropertiesRequest()});
  if (props.status == 404) return SyncOutcome{SyncFailure::NO_COLLECTION, DavFault::NONE, url};
  if (props.fault != DavFault::NONE) return Failed(props.fault, props.detail);
  CollectionProperties properties;
  if (props.status != 207) return Failed(DavFault::UNEXPECTED, props.detail);
  if (!ReadCollectionProperties(props.body, &properties)) return Failed(DavFault::MALFORMED, props.detail);
  if (properties.missing) return SyncOutcome{SyncFailure::NO_COLLECTION, DavFault::NONE, url};
  if (!properties.isCalendar) return SyncOutcome{SyncFailure::NOT_A_CALENDAR, DavFault::NONE, url};

  std::string token = properties.offersSync ? last.syncToken : "";
  DavAnswer listed;
  for (;;) {
    std::vector<std::string> headers = {"Depth: 1", "Content-Type: application/xml; charset=utf-8"};
    listed = properties.offersSync ? client.Send({"REPORT", url, headers, SyncCollectionRequest(token)})
                                   : client.Send({"REPORT", url, headers, CalendarQueryRequest()});
    // A token the server no longer knows (403 or 409, valid-sync-token) asks for everything.
    bool tokenRefused = !token.empty() && (listed.status == 403 || listed.status == 409) &&
                        listed.body.find("valid-sync-token") != std::string::npos;
    if (!tokenRefused) break;
    token.clear();
  }
  if (listed.fault != DavFault::NONE) return Failed(listed.fault, listed.detail);
  DavListing listing;
  if (listed.status != 207) return Failed(DavFault::UNEXPECTED, listed.detail);
  if (!ReadDavListing(listed.body, &listing)) return Failed(DavFault::MALFORMED, listed.detail);

  std::unordered_map<std::string, size_t> known;
  std::unordered_map<std::string, const SyncedEvent*> lastByHref;
  for (const SyncedEvent& event : last.events) {
    lastByHref[event.href] = &event;
    if (token.empty()) continue;
    known[event.href] = view->events.size();
    view->events.push_back(RemoteEvent{event.href, event.etag, true, event.uid, event.lines, event.dates});
  }
  std::vector<bool> gone(view->events.size(), false);
  for (const DavMember& member : listing.members) {
    // The collection itself is no event.
    if (client.UrlOf(member.href) == client.UrlOf(client.CollectionPath())) continue;
    auto found = known.find(member.href);
    if (member.gone) {
      if (found != known.end()) gone[found->second] = true;
      continue;
    }
    // An event with the ETag of the last sync is as it was then: not read again, nor its notes said.
    auto before = lastByHref.find(member.href);
    bool same = before != lastByHref.end() && !member.etag.empty() && member.etag == before->second->etag;
    RemoteEvent event = same ? RemoteEvent{member.href, member.etag, true, before->second->uid, before->second->lines,
                                           before->second->dates}
                             : ReadMember(member, today, report);
    if (found != known.end()) {
      view->events[found->second] = std::move(event);
    } else {
      known[member.href] = view->events.size();
      view->events.push_back(std::move(event));
      gone.push_back(false);
    }
  }
  std::vector<RemoteEvent> present;
  for (size_t i = 0; i < view->events.size(); i++) {
    if (!gone[i]) present.push_back(std::move(view->events[i]));
  }
  view->events = std::move(present);
  view->syncToken = properties.offersSync ? listing.syncToken : "";
  return SyncOutcome{};
}

// The series whose occurrences were deleted or changed here, each read again and put back with
// what it can hold of them; a changed line it cannot hold goes up as an event of its own. Their
// events are added to the plan's record.
SyncOutcome SendEdits(DavClient& client, SyncPlan& plan, const CalendarDate& today, SyncReport* report) {
  for (const PlannedSeriesEdit& edit : plan.edits) {
    std::string url = client.UrlOf(edit.event.href);
    DavAnswer got = client.Send({"GET", url, {}, ""});
    if (got.fault != DavFault::NONE) return Failed(got.fault, got.detail);
    if (got.status != 200) return Failed(DavFault::UNEXPECTED, got.detail);
    std::vector<SeriesChange> changes;
    for (const std::string& line : edit.deleted) changes.push_back(SeriesChange{line, "", ""});
    for (const OccurrenceChange& change : edit.changed) {
      changes.push_back(SeriesChange{change.oldLine, change.now.calendar, change.now.line});
    }
    EditedSeries edited = EditSeries(got.body, changes, today, SystemClockMs() / 1000);
    for (size_t i = 0; i < edit.changed.size(); i++) {
      if (!edited.made[edit.deleted.size() + i]) plan.puts.push_back(edit.changed[i].now);
    }
    SyncedEvent event = edit.event;
    if (!edited.calendar.empty()) {
      // Changed since it was listed: the 412 has the next round decide for it again.
      DavAnswer put = client.Send({"PUT", url, {"If-Match: " + edit.event.etag, "Content-Type: text/calendar; charset=utf-8"},
                                   edited.calendar});
      if (put.fault != DavFault::NONE) return Failed(put.fault, put.detail);
      if (put.status != 201 && put.status != 204) return Failed(DavFault::UNEXPECTED, put.detail);
      // Its lines before today that its dates no longer cover stay its own.
      std::vector<std::string> notes;
      std::vector<std::string> before = ReadResource(edit.event.href, got.etag, got.body, today, &notes).lines;
      std::unordered_map<std::string, int> read;
      for (const std::string& line : before) read[line]++;
      std::vector<std::string> lines = edited.lines;
      for (const std::string& line : edit.event.lines) {
        if (read[line]-- <= 0) lines.push_back(line);
      }
      event.etag = put.etag;
      event.lines = std::move(lines);
      plan.imported.push_back(RecordedEvent{event.uid, edited.lines});
      report->up += static_cast<int>(std::count(edited.made.begin(), edited.made.end(), true));
    }
    plan.events.push_back(std::move(event));
  }
  return SyncOutcome{};
}

// Carries out the plan's requests; the events put and edited are added to the plan's record.
SyncOutcome SendPlan(DavClient& client, SyncPlan& plan, const CalendarDate& today, SyncReport* report) {
  for (const PlannedDelete& remove : plan.deletes) {
    DavAnswer answer = client.Send({"DELETE", client.UrlOf(remove.href), {"If-Match: " + remove.etag}, ""});
    // Gone already is what was wanted.
    if (answer.fault != DavFault::NONE && answer.status != 404) return Failed(answer.fault, answer.detail);
    report->deleted++;
  }
  SyncOutcome edited = SendEdits(client, plan, today, report);
  if (edited.failure != SyncFailure::NONE) return edited;
  for (const PlannedPut& put : plan.puts) {
    DavAnswer answer = client.Send({"PUT", client.UrlOf(put.href),
                                    {"If-None-Match: *", "Content-Type: text/calendar; charset=utf-8"}, put.calendar});
    if (answer.fault != DavFault::NONE) return Failed(answer.fault, answer.detail);
    if (answer.status != 201 && answer.status != 204) return Failed(DavFault::UNEXPECTED, answer.detail);
    plan.events.push_back(SyncedEvent{put.href, answer.etag, put.uid, {put.line}});
    report->up++;
  }
  return SyncOutcome{};
}

// The schedule's lines without line ends; a missing schedule has none.
bool ReadLines(const std::string& path, std::vector<std::string>* lines) {
  std::vector<std::string> pieces;
  if (!ReadWholeSchedule(path, pieces)) {
    std::error_code error;
    return !std::filesystem::exists(path, error) && !error;
  }
  for (std::string& piece : pieces) lines->emplace_back(WithoutLineEnd(piece));
  return true;
}

// The plan's lines here, the import record and the sync's record, written under one hold of the
// schedule's lock in that order: each record names only lines already written.
SyncOutcome WriteHere(const std::string& path, const SyncPlan& plan, const SyncState& state) {
  // A link that leads nowhere is a failed write, as for every other change of the schedule.
  if (MakeMissingSchedule(path) != RewriteResult::OK) return NotWritten(path);
  FileLock lock;
  RewriteResult begun = BeginScheduleRewrite(path, lock);
  if (begun == RewriteResult::BUSY) return SyncOutcome{SyncFailure::SCHEDULE_BUSY, DavFault::NONE, path};
  if (begun != RewriteResult::OK) return NotWritten(path);
  std::vector<std::string> pieces;
  bool rewrite = !plan.removeHere.empty() || !plan.addHere.empty();
  if (rewrite) {
    if (!ReadWholeSchedule(path, pieces)) return SyncOutcome{SyncFailure::SCHEDULE_NOT_READ, DavFault::NONE, path};
    if (ReplaceScheduleFile(path, ApplyPlanHere(pieces, plan)) != RewriteResult::OK) return NotWritten(path);
  }
  // A record that cannot be written (a full disk) takes the schedule back to its old lines, so
  // that the schedule and its records change together or not at all.
  auto recordFailed = [&](const std::string& record) {
    SyncOutcome failed = NotWritten(record);
    failed.scheduleChanged = rewrite && ReplaceScheduleFile(path, pieces) != RewriteResult::OK;
    return failed;
  };
  if (!plan.imported.empty()) {
    bool written = false;
    {
      // The store's temporary file is gone before the schedule is put back, which needs its room.
      RecordStore record;
      OpenRecordStore(path, record);
      for (const RecordedEvent& event : plan.imported) {
        if (!event.uid.empty()) StoreEvent(record, event.uid, std::vector<std::string_view>(event.lines.begin(), event.lines.end()), {});
      }
      written = WriteRecordStore(record);
    }
    if (!written) return recordFailed(ImportRecordPath(path));
  }
  if (!WriteSyncState(path, state)) return recordFailed(SyncStatePath(path));
  return SyncOutcome{};
}

}  // namespace

SyncOutcome SyncSchedule(const std::string& schedulePath, const std::string& url, const std::string& home,
                         const CalendarDate& today, SyncReport* report) {
  DavClient client;
  std::string detail;
  DavFault opened = client.Open(url, home, &detail);
  if (opened != DavFault::NONE) return Failed(opened, detail);
  SyncState last = ReadSyncState(schedulePath, url);
  std::string identity = ScheduleIdentity(schedulePath);
  for (int round = 1;; round++) {
    *report = SyncReport{};
    std::vector<std::string> lines;
    if (!ReadLines(schedulePath, &lines)) return SyncOutcome{SyncFailure::SCHEDULE_NOT_READ, DavFault::NONE, schedulePath};
    ServerView view;
    SyncOutcome listed = ListServer(client, url, last, today, &view, report);
    if (listed.failure != SyncFailure::NONE) return listed;
    std::vector<ExportedEvent> exported = ExportEvents(lines, identity, today, SystemClockMs() / 1000);
    SyncPlan plan;
    {
      RecordStore record;
      OpenRecordStore(schedulePath, record);
      auto madeBy = [&record](std::string_view uid) { return FindStoredEvent(record, uid); };
      plan = PlanSync(last, lines, exported, madeBy, view.events, client.CollectionPath(), today);
    }
    SyncOutcome sent = SendPlan(client, plan, today, report);
    // Changed there meanwhile: what was done is found there again by the next round.
    if (sent.fault == DavFault::CHANGED && round < ROUNDS) continue;
    if (sent.failure != SyncFailure::NONE) return sent;
    SyncOutcome written = WriteHere(schedulePath, plan, SyncState{url, view.syncToken, plan.events});
    if (written.failure != SyncFailure::NONE) return written;
    report->down = plan.down;
    report->deleted += plan.deletedHere;
    report->conflicts = static_cast<int>(plan.conflicts.size());
    for (const SyncConflict& conflict : plan.conflicts) {
      std::string there = conflict.thereLines.empty() ? "(no line)" : SjisToUtf8(conflict.thereLines.front());
      report->messages.push_back("conflict: \"" + SjisToUtf8(conflict.hereLine) +
                                 "\" was changed both here and on the server; the server's \"" + there +
                                 "\" came in beside it");
    }
    return SyncOutcome{};
  }
}

std::string SyncFailureMessage(const SyncOutcome& outcome) {
  switch (outcome.failure) {
    case SyncFailure::SERVER:
      return DavFaultMessage(outcome.fault, outcome.detail);
    case SyncFailure::NOT_A_CALENDAR:
      return outcome.detail + " is not a CalDAV calendar collection";
    case SyncFailure::NO_COLLECTION:
      return "there is no calendar at " + outcome.detail +
             " (404); the sync makes none: make the collection on the server, or correct the URL";
    case SyncFailure::SCHEDULE_NOT_READ:
      return "cannot read " + outcome.detail;
    case SyncFailure::SCHEDULE_BUSY:
      return outcome.detail + " is in use by an editor";
    case SyncFailure::NOT_WRITTEN:
      return "cannot write " + outcome.detail + (outcome.reason.empty() ? "" : ": " + outcome.reason);
    case SyncFailure::SYNC_BUSY:
      return "another sync of " + outcome.detail + " kept on for " + std::to_string(SYNC_WAIT_SECONDS) +
             " s; this one did not start";
    case SyncFailure::SYNC_LOCK_FAILED:
      return "cannot take the sync's lock " + outcome.detail + ": " + outcome.reason;
    case SyncFailure::NONE:
      break;
  }
  return "";
}

const char* ScheduleAfterFailure(const SyncOutcome& outcome) {
  return outcome.scheduleChanged ? "holds the sync's changes, but the records beside it do not" : "was not changed";
}

std::string SyncSummary(const SyncReport& report) {
  return "up " + std::to_string(report.up) + ", down " + std::to_string(report.down) + ", deleted " +
         std::to_string(report.deleted) + ", conflicts " + std::to_string(report.conflicts);
}
