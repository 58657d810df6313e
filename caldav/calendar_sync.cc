// The requests of a sync in order: the collection's properties, the hrefs and ETags of its events
// (sync-collection from the last token where offered, else a calendar-query of all), the data of
// those new or changed (calendar-multiget), the deletes and puts of the plan (a 412 reads that
// one event again and plans again), and last the local rewrite with the record.
#include "caldav/calendar_sync.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <unordered_set>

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

// The 412s one resource may answer before the sync gives up: each time it is read again and
// decided for again.
constexpr int REDECISIONS = 3;
// The events one calendar-multiget asks for: few requests (10,000 events come from Radicale in 2.9 s
// by 200, 2.2 s by 1000), and an answer held whole of about half a megabyte at most.
constexpr size_t MULTIGET_BATCH = 1000;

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

// The server's events as this sync knows them.
struct ServerView {
  std::string syncToken;
  std::vector<RemoteEvent> events;   // new there or changed since the last sync
  // By the index of the last sync's events: as it was then, and so taken from its record rather
  // than held here a second time.
  std::vector<bool> sameAsLast;
  bool newThere = false;   // some are not in the last sync's record
};

// A REPORT of `depth`: 1 for a query or a multiget of the members, 0 for a sync-collection, which
// says its own depth and which strict servers refuse with any other.
DavAnswer SendReport(DavClient& client, const std::string& url, const char* depth, std::string body) {
  return client.Send(
      {"REPORT", url, {std::string("Depth: ") + depth, "Content-Type: application/xml; charset=utf-8"}, std::move(body)});
}

// The multistatus of a REPORT's answer, or what was wrong with it.
SyncOutcome ReadListing(const DavAnswer& answer, DavListing* listing) {
  if (answer.fault != DavFault::NONE) return Failed(answer.fault, answer.detail);
  if (answer.status != 207) return Failed(DavFault::UNEXPECTED, answer.detail);
  if (!ReadDavListing(answer.body, listing)) return Failed(DavFault::MALFORMED, answer.detail);
  return SyncOutcome{};
}

// A sync-collection's answer that refuses its token: 403 or 409 with the valid-sync-token precondition.
bool RefusesToken(const DavAnswer& answer) {
  return (answer.status == 403 || answer.status == 409) && answer.body.find("valid-sync-token") != std::string::npos;
}

// The collection's members with their ETags: from a non-empty `token` the changes since
// (`*whole` false), else every member. A sync-collection the server stopped at a limit of its
// own is followed from the token it gave to its end. A token the server refuses asks for every
// member; a server without sync-collection, or one that refuses even that, is listed by a
// calendar-query and gives no token.
SyncOutcome ListMembers(DavClient& client, const std::string& url, bool offersSync, std::string token,
                        DavListing* listing, bool* whole) {
  *whole = token.empty();
  while (offersSync) {
    DavAnswer answer = SendReport(client, url, "0", SyncCollectionRequest(token));
    if (RefusesToken(answer)) {
      if (token.empty()) break;
      token.clear();
      listing->members.clear();
      *whole = true;
      continue;
    }
    DavListing page;
    SyncOutcome read = ReadListing(answer, &page);
    if (read.failure != SyncFailure::NONE) return read;
    // A first page is taken over whole: a listing of thousands is never held twice.
    if (listing->members.empty()) {
      listing->members = std::move(page.members);
    } else {
      listing->members.insert(listing->members.end(), std::make_move_iterator(page.members.begin()),
                              std::make_move_iterator(page.members.end()));
    }
    listing->syncToken = page.syncToken;
    if (!page.truncated) return SyncOutcome{};
    // A server that pages without moving its token on would be followed for ever.
    if (page.syncToken.empty() || page.syncToken == token) {
      return Failed(DavFault::UNEXPECTED, answer.detail + ", cut short with no new sync-token");
    }
    token = page.syncToken;
  }
  *whole = true;
  listing->syncToken.clear();
  listing->members.clear();
  DavAnswer answer = SendReport(client, url, "1", EtagQueryRequest());
  SyncOutcome read = ReadListing(answer, listing);
  // Part of a whole listing would read as the rest deleted there.
  if (read.failure == SyncFailure::NONE && listing->truncated) {
    return Failed(DavFault::UNEXPECTED, answer.detail + ", only part of the calendar listed");
  }
  return read;
}

// Reads the events at `indices` of `view` by calendar-multiget, a batch at a time, so that no more
// than a batch's data and its tree are held. One the server no longer has is marked in `gone`; one
// it leaves out stays unread, and nothing is decided on it.
SyncOutcome FetchEvents(DavClient& client, const std::string& url, const std::vector<size_t>& indices,
                        const CalendarDate& today, ServerView* view, std::vector<bool>* gone, SyncReport* report) {
  for (size_t start = 0; start < indices.size(); start += MULTIGET_BATCH) {
    std::vector<std::string_view> hrefs;
    std::unordered_map<std::string, size_t> indexOfResource;
    for (size_t i = start; i < std::min(indices.size(), start + MULTIGET_BATCH); i++) {
      const std::string& href = view->events[indices[i]].href;
      hrefs.push_back(href);
      indexOfResource[client.ResourceOf(href)] = indices[i];
    }
    DavListing fetched;
    SyncOutcome read = ReadListing(SendReport(client, url, "1", MultigetRequest(hrefs)), &fetched);
    if (read.failure != SyncFailure::NONE) return read;
    for (const DavMember& member : fetched.members) {
      auto found = indexOfResource.find(client.ResourceOf(member.href));
      if (found == indexOfResource.end()) continue;
      if (member.gone) {
        (*gone)[found->second] = true;
      } else {
        // Known by the href the listing gave, which the record and the plan go by.
        RemoteEvent event = ReadMember(member, today, report);
        event.href = std::move(view->events[found->second].href);
        view->events[found->second] = std::move(event);
      }
    }
  }
  return SyncOutcome{};
}

// The events of `view` not marked in `gone`.
void TakeOutGone(ServerView* view, const std::vector<bool>& gone) {
  if (std::find(gone.begin(), gone.end(), true) == gone.end()) return;
  std::vector<RemoteEvent> present;
  present.reserve(view->events.size());
  for (size_t i = 0; i < view->events.size(); i++) {
    if (!gone[i]) present.push_back(std::move(view->events[i]));
  }
  view->events = std::move(present);
}

// The events on the server now. The listing moves only hrefs and ETags; the data comes only of
// events new or changed since the record. From a token the server tells only what changed
// since, and the rest is as the record has it.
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

  DavListing listing;
  bool whole = true;
  SyncOutcome listed = ListMembers(client, url, properties.offersSync, properties.offersSync ? last.syncToken : "",
                                   &listing, &whole);
  if (listed.failure != SyncFailure::NONE) return listed;

  // Keyed by the hrefs of `last` and `listing`, which outlive the maps. From a token, every event
  // of the last sync is as it was but those the answer names.
  std::unordered_map<std::string_view, size_t> known;
  std::unordered_map<std::string_view, size_t> lastByHref;
  for (size_t i = 0; i < last.events.size(); i++) lastByHref[last.events[i].href] = i;
  view->sameAsLast.assign(last.events.size(), !whole);
  view->events.reserve(listing.members.size());
  std::vector<bool> gone;
  std::vector<bool> unread;
  std::string collection = client.UrlOf(client.CollectionPath());
  for (DavMember& member : listing.members) {
    // The collection itself is no event.
    if (client.UrlOf(member.href) == collection) continue;
    auto found = known.find(member.href);
    auto before = lastByHref.find(member.href);
    if (before != lastByHref.end()) view->sameAsLast[before->second] = false;
    if (member.gone) {
      if (found != known.end()) gone[found->second] = true;
      continue;
    }
    // An event with the ETag of the last sync is as it was then: not read again, nor its notes said,
    // and the plan takes it from the record.
    bool same = before != lastByHref.end() && !member.etag.empty() && member.etag == last.events[before->second].etag;
    view->newThere = view->newThere || before == lastByHref.end();
    if (same) {
      view->sameAsLast[before->second] = true;
      if (found != known.end()) gone[found->second] = true;
      continue;
    }
    RemoteEvent event{member.href, member.etag, false, "", {}};
    size_t index = found != known.end() ? found->second : view->events.size();
    if (found != known.end()) {
      view->events[index] = std::move(event);
    } else {
      known[member.href] = index;
      view->events.push_back(std::move(event));
      gone.push_back(false);
      unread.push_back(false);
    }
    gone[index] = false;
    unread[index] = true;
  }
  std::vector<size_t> toRead;
  for (size_t i = 0; i < unread.size(); i++) {
    if (unread[i]) toRead.push_back(i);
  }
  SyncOutcome fetched = FetchEvents(client, url, toRead, today, view, &gone, report);
  if (fetched.failure != SyncFailure::NONE) return fetched;
  TakeOutGone(view, gone);
  view->syncToken = listing.syncToken;
  return SyncOutcome{};
}

// The series whose occurrences were deleted or changed here, each read again and put back with
// what it can hold of them; a changed line it cannot hold goes up as an event of its own. Their
// events are added to the plan's record.
SyncOutcome SendEdits(DavClient& client, SyncPlan& plan, const CalendarDate& today, SyncReport* report,
                      std::string* changed) {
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
      // Changed since it was listed: the 412 has it read again and decided for again.
      DavAnswer put = client.Send({"PUT", url, {"If-Match: " + edit.event.etag, "Content-Type: text/calendar; charset=utf-8"},
                                   edited.calendar});
      if (put.fault == DavFault::CHANGED) *changed = edit.event.href;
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

// The event at `href` read again after a 412 answered a request for it: replaced in `view`,
// added to it when new there, taken out when gone.
SyncOutcome ReadAgain(DavClient& client, const std::string& url, const std::string& href, const CalendarDate& today,
                      ServerView* view, SyncReport* report) {
  auto found = std::find_if(view->events.begin(), view->events.end(),
                            [&href](const RemoteEvent& event) { return event.href == href; });
  size_t index = found - view->events.begin();
  if (found == view->events.end()) {
    view->events.push_back(RemoteEvent{href, "", false, "", {}});
    view->newThere = true;
  }
  std::vector<bool> gone(view->events.size(), false);
  SyncOutcome fetched = FetchEvents(client, url, {index}, today, view, &gone, report);
  if (fetched.failure == SyncFailure::NONE) TakeOutGone(view, gone);
  return fetched;
}

// Carries out the plan's requests; the events put and edited are added to the plan's record, the
// events put to `view`, the hrefs deleted to `deleted`. A 412 names its resource in `changed`.
SyncOutcome SendPlan(DavClient& client, SyncPlan& plan, const CalendarDate& today, ServerView* view,
                     std::unordered_set<std::string>* deleted, SyncReport* report, std::string* changed) {
  for (const PlannedDelete& remove : plan.deletes) {
    DavAnswer answer = client.Send({"DELETE", client.UrlOf(remove.href), {"If-Match: " + remove.etag}, ""});
    if (answer.fault == DavFault::CHANGED) *changed = remove.href;
    // Gone already is what was wanted.
    if (answer.fault != DavFault::NONE && answer.status != 404) return Failed(answer.fault, answer.detail);
    deleted->insert(remove.href);
    report->deleted++;
  }
  SyncOutcome edited = SendEdits(client, plan, today, report, changed);
  if (edited.failure != SyncFailure::NONE) return edited;
  for (const PlannedPut& put : plan.puts) {
    DavAnswer answer = client.Send({"PUT", client.UrlOf(put.href),
                                    {"If-None-Match: *", "Content-Type: text/calendar; charset=utf-8"}, put.calendar});
    if (answer.fault == DavFault::CHANGED) *changed = put.href;
    if (answer.fault != DavFault::NONE) return Failed(answer.fault, answer.detail);
    if (answer.status != 201 && answer.status != 204) return Failed(DavFault::UNEXPECTED, answer.detail);
    plan.events.push_back(SyncedEvent{put.href, answer.etag, put.uid, {put.line}});
    view->events.push_back(RemoteEvent{put.href, answer.etag, true, put.uid, {put.line}});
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
  lines->reserve(pieces.size());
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

// The calendars of the puts and of the changed occurrences, made once the plan names the lines that
// go up: making every line's would cost more than all the rest of a sync with nothing new.
void MakePutCalendars(SyncPlan& plan, const std::vector<std::string>& lines, const std::vector<ExportedEvent>& exported,
                      const std::string& identity, const CalendarDate& today, int64_t stampSeconds) {
  std::unordered_map<std::string, PlannedPut*> putOfUid;
  for (PlannedPut& put : plan.puts) putOfUid[put.uid] = &put;
  // A changed occurrence of a series goes up as the series' instance, made of the line's event.
  for (PlannedSeriesEdit& edit : plan.edits) {
    for (OccurrenceChange& change : edit.changed) putOfUid[change.now.uid] = &change.now;
  }
  if (putOfUid.empty()) return;
  std::vector<bool> wanted(lines.size(), false);
  for (const ExportedEvent& event : exported) {
    if (putOfUid.count(event.uid) != 0) wanted[event.line] = true;
  }
  for (ExportedEvent& event : ExportEvents(lines, identity, today, stampSeconds, &wanted)) {
    auto put = putOfUid.find(event.uid);
    if (put != putOfUid.end() && !event.calendar.empty()) put->second->calendar = std::move(event.calendar);
  }
}

// Everything of a sync but the write here: the plan made and carried out on the server, and the
// server's new sync-token. What the plan was made from ends with it, before the write needs room.
SyncOutcome AgreeWithServer(DavClient& client, const std::string& schedulePath, const std::string& url,
                            const CalendarDate& today, SyncPlan* plan, std::string* syncToken, SyncReport* report) {
  SyncState last = ReadSyncState(schedulePath, url);
  std::string identity = ScheduleIdentity(schedulePath);
  std::vector<std::string> lines;
  if (!ReadLines(schedulePath, &lines)) return SyncOutcome{SyncFailure::SCHEDULE_NOT_READ, DavFault::NONE, schedulePath};
  ServerView view;
  SyncOutcome listed = ListServer(client, url, last, today, &view, report);
  if (listed.failure != SyncFailure::NONE) return listed;
  int64_t stampSeconds = SystemClockMs() / 1000;
  const std::vector<bool> noCalendars;
  std::vector<ExportedEvent> exported = ExportEvents(lines, identity, today, stampSeconds, &noCalendars);
  // The import record tells only the lines of events new there; a sync without any opens none.
  std::unique_ptr<RecordStore> record;
  auto madeBy = [&record](std::string_view uid) { return record ? FindStoredEvent(*record, uid) : nullptr; };
  std::unordered_map<std::string, int> changes;
  bool planned = false;
  std::unordered_set<std::string> touched;
  for (;;) {
    if (view.newThere && !record) {
      record = std::make_unique<RecordStore>();
      OpenRecordStore(schedulePath, *record);
    }
    // The plan takes the last sync's record over; a plan made again reads it again, and what was
    // deleted or read again since is no longer as the last sync left it.
    if (planned) {
      last = ReadSyncState(schedulePath, url);
      for (size_t i = 0; i < last.events.size() && i < view.sameAsLast.size(); i++) {
        if (touched.count(last.events[i].href) != 0) view.sameAsLast[i] = false;
      }
    }
    *plan = PlanSync(std::move(last), lines, exported, madeBy, view.events, client.CollectionPath(), today,
                     view.sameAsLast);
    planned = true;
    MakePutCalendars(*plan, lines, exported, identity, today, stampSeconds);
    std::unordered_set<std::string> deleted;
    std::string changed;
    SyncOutcome sent = SendPlan(client, *plan, today, &view, &deleted, report, &changed);
    if (sent.failure == SyncFailure::NONE) break;
    // Changed there since it was listed: that one event is read again and decided for again,
    // with what was done here already seen there.
    if (sent.fault != DavFault::CHANGED || ++changes[changed] > REDECISIONS) return sent;
    std::vector<bool> gone;
    for (const RemoteEvent& event : view.events) gone.push_back(deleted.count(event.href) != 0);
    TakeOutGone(&view, gone);
    touched.insert(deleted.begin(), deleted.end());
    touched.insert(changed);
    SyncOutcome read = ReadAgain(client, url, changed, today, &view, report);
    if (read.failure != SyncFailure::NONE) return read;
  }
  *syncToken = std::move(view.syncToken);
  return SyncOutcome{};
}

}  // namespace

SyncOutcome SyncSchedule(const std::string& schedulePath, const std::string& url, const std::string& home,
                         const CalendarDate& today, SyncReport* report) {
  DavClient client;
  std::string detail;
  DavFault opened = client.Open(url, home, &detail);
  if (opened != DavFault::NONE) return Failed(opened, detail);
  *report = SyncReport{};
  SyncPlan plan;
  std::string syncToken;
  SyncOutcome agreed = AgreeWithServer(client, schedulePath, url, today, &plan, &syncToken, report);
  if (agreed.failure != SyncFailure::NONE) return agreed;
  SyncOutcome written = WriteHere(schedulePath, plan, SyncState{url, std::move(syncToken), std::move(plan.events)});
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

SyncOutcome TakeSyncLock(const std::string& path, bool quiet, FileLock& lock) {
  SyncLockResult taken = LockSync(path, lock, [&] {
    if (!quiet) {
      std::fprintf(stderr, "planedt: another sync of %s is running; waiting for it, %d s at most\n", path.c_str(),
                   SYNC_WAIT_SECONDS);
    }
  });
  SyncOutcome outcome;
  switch (taken) {
    case SyncLockResult::TAKEN:
      break;
    case SyncLockResult::STILL_HELD:
      outcome = SyncOutcome{SyncFailure::SYNC_BUSY, DavFault::NONE, path};
      break;
    case SyncLockResult::UNAVAILABLE:
      outcome = SyncOutcome{SyncFailure::SYNC_LOCK_FAILED, DavFault::NONE, SyncLockPath(path)};
      outcome.reason = WriteFailureReason(outcome.detail, errno);
      if (outcome.reason.empty()) outcome.reason = "it cannot be made or opened";
      break;
    case SyncLockResult::NOT_PLAIN_FILE:
      outcome = SyncOutcome{SyncFailure::SYNC_LOCK_FAILED, DavFault::NONE, SyncLockPath(path)};
      outcome.reason = "it is " + NotPlainFileKind(outcome.detail) + ", not a plain file";
      break;
  }
  return outcome;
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
