// The requests of a sync in order: the collection's properties, the hrefs and ETags of its events
// (sync-collection from the last token where offered, else a calendar-query of all), the data of
// those new or changed (calendar-multiget), the deletes and puts of the plan (a 412 reads that
// one event again and plans again), and last the local rewrite with the record.
#include "caldav/calendar_sync.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "caldav/dav_xml.h"
#include "caldav/sync_plan.h"
#include "caldav/sync_state.h"
#include "calendar_io/calendar_modes.h"
#include "calendar_io/ics_import.h"
#include "schedule_file/import_record.h"
#include "machine/clock.h"
#include "machine/dos_text.h"
#include "machine/sjis.h"
#include "schedule_file/rewrite_lock.h"
#include "schedule_file/temp_rewrite.h"
#include "system/file_replace.h"

namespace {

// The 412s one resource may answer before the sync gives up: each time it is read again and
// decided for again.
constexpr int REDECISIONS = 3;
// The events one calendar-multiget asks for: few requests (10,000 events come from Radicale in 2.9 s
// by 200, 2.2 s by 1000), and an answer held whole of about half a megabyte at most.
constexpr size_t MULTIGET_BATCH = 1000;

SyncOutcome Failed(DavFault fault, const std::string& detail) { return SyncOutcome{SyncFailure::SERVER, fault, detail}; }

std::string WithoutLineEnd(std::string line) {
  if (EndsLine(line)) line.pop_back();
  return line;
}

// A member's event as the import reads it; its notes go to the report when it is new or changed.
RemoteEvent ReadMember(const DavMember& member, const CalendarDate& today, SyncReport* report) {
  RemoteEvent event{member.href, member.etag, false, "", {}};
  IcsImport import;
  if (member.calendarData.empty() || ReadIcsEvents(member.calendarData, today, &import) != ICS_READ) return event;
  event.readable = true;
  for (ImportedEvent& imported : import.events) {
    // A resource holds one event: its rule and the instances that replace some of its dates.
    if (event.uid.empty()) event.uid = imported.uid;
    if (imported.form == EventForm::DATED) event.dates = EventDates::FROM_TODAY;
    for (std::string& line : imported.lines) event.lines.push_back(WithoutLineEnd(std::move(line)));
  }
  report->messages.insert(report->messages.end(), import.notes.begin(), import.notes.end());
  return event;
}

// The server's events as this sync knows them.
struct ServerView {
  std::string syncToken;
  std::vector<RemoteEvent> events;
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
    listing->members.insert(listing->members.end(), std::make_move_iterator(page.members.begin()),
                            std::make_move_iterator(page.members.end()));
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
  if (props.fault != DavFault::NONE) return Failed(props.fault, props.detail);
  CollectionProperties properties;
  if (props.status != 207) return Failed(DavFault::UNEXPECTED, props.detail);
  if (!ReadCollectionProperties(props.body, &properties)) return Failed(DavFault::MALFORMED, props.detail);
  if (!properties.isCalendar) return SyncOutcome{SyncFailure::NOT_A_CALENDAR, DavFault::NONE, url};

  DavListing listing;
  bool whole = true;
  SyncOutcome listed = ListMembers(client, url, properties.offersSync, properties.offersSync ? last.syncToken : "",
                                   &listing, &whole);
  if (listed.failure != SyncFailure::NONE) return listed;

  // Keyed by the hrefs of `last` and `listing`, which outlive the maps.
  std::unordered_map<std::string_view, size_t> known;
  std::unordered_map<std::string_view, const SyncedEvent*> lastByHref;
  view->events.reserve(whole ? listing.members.size() : last.events.size() + listing.members.size());
  for (const SyncedEvent& event : last.events) {
    lastByHref[event.href] = &event;
    if (whole) continue;
    known[event.href] = view->events.size();
    view->events.push_back(RemoteEvent{event.href, event.etag, true, "", {}});
  }
  std::vector<bool> gone(view->events.size(), false);
  std::vector<bool> unread(view->events.size(), false);
  std::string collection = client.UrlOf(client.CollectionPath());
  for (DavMember& member : listing.members) {
    // The collection itself is no event.
    if (client.UrlOf(member.href) == collection) continue;
    auto found = known.find(member.href);
    if (member.gone) {
      if (found != known.end()) gone[found->second] = true;
      continue;
    }
    // An event with the ETag of the last sync is as it was then: not read again, nor its notes said,
    // and the plan takes it from the record.
    auto before = lastByHref.find(member.href);
    bool same = before != lastByHref.end() && !member.etag.empty() && member.etag == before->second->etag;
    view->newThere = view->newThere || before == lastByHref.end();
    RemoteEvent event{member.href, member.etag, same, "", {}};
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
    unread[index] = !same;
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

// Carries out the plan's requests; the events put are added to the plan's record and to `view`,
// the hrefs deleted to `deleted`. A 412 names its resource in `changed`.
SyncOutcome SendPlan(DavClient& client, SyncPlan& plan, ServerView* view, std::unordered_set<std::string>* deleted,
                     SyncReport* report, std::string* changed) {
  for (const PlannedDelete& remove : plan.deletes) {
    DavAnswer answer = client.Send({"DELETE", client.UrlOf(remove.href), {"If-Match: " + remove.etag}, ""});
    if (answer.fault == DavFault::CHANGED) *changed = remove.href;
    // Gone already is what was wanted.
    if (answer.fault != DavFault::NONE && answer.status != 404) return Failed(answer.fault, answer.detail);
    deleted->insert(remove.href);
    report->deleted++;
  }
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
  if (ReadAllPieces(path, WHOLE_LINE, pieces) != 0) {
    std::error_code error;
    return !std::filesystem::exists(path, error) && !error;
  }
  lines->reserve(pieces.size());
  for (std::string& piece : pieces) lines->push_back(WithoutLineEnd(std::move(piece)));
  return true;
}

// The plan's lines here, the import record and the sync's record, written under one hold of the
// schedule's lock in that order: each record names only lines already written.
SyncOutcome WriteHere(const std::string& path, const SyncPlan& plan, const SyncState& state) {
  // A link that leads nowhere is a failed write, as for every other change of the schedule.
  if (MakeMissingSchedule(path) != RewriteResult::OK) return SyncOutcome{SyncFailure::NOT_WRITTEN, DavFault::NONE, path};
  FileLock lock;
  RewriteResult begun = BeginScheduleRewrite(path, lock);
  if (begun == RewriteResult::BUSY) return SyncOutcome{SyncFailure::SCHEDULE_BUSY, DavFault::NONE, path};
  if (begun != RewriteResult::OK) return SyncOutcome{SyncFailure::NOT_WRITTEN, DavFault::NONE, path};
  std::vector<std::string> pieces;
  bool rewrite = !plan.removeHere.empty() || !plan.addHere.empty();
  if (rewrite) {
    if (ReadAllPieces(path, WHOLE_LINE, pieces) != 0) return SyncOutcome{SyncFailure::SCHEDULE_NOT_READ, DavFault::NONE, path};
    if (ReplaceScheduleFile(path, ApplyPlanHere(pieces, plan)) != RewriteResult::OK) {
      return SyncOutcome{SyncFailure::NOT_WRITTEN, DavFault::NONE, path};
    }
  }
  // A record that cannot be written (a full disk) takes the schedule back to its old lines, so
  // that the schedule and its records change together or not at all.
  auto recordFailed = [&](const std::string& record) {
    SyncOutcome failed{SyncFailure::NOT_WRITTEN, DavFault::NONE, record};
    failed.scheduleChanged = rewrite && ReplaceScheduleFile(path, pieces) != RewriteResult::OK;
    return failed;
  };
  if (!plan.imported.empty()) {
    ImportRecord record = ReadImportRecord(path);
    for (const RecordedEvent& event : plan.imported) {
      if (!event.uid.empty()) RecordEventLines(record, event.uid, event.lines);
    }
    if (WriteImportRecord(path, record) != 0) return recordFailed(ImportRecordPath(path));
  }
  if (WriteSyncState(path, state) != 0) return recordFailed(SyncStatePath(path));
  return SyncOutcome{};
}

// The puts' calendars, made once the plan names the lines that go up: making every line's would
// cost more than all the rest of a sync with nothing new.
void MakePutCalendars(SyncPlan& plan, const std::vector<std::string>& lines, const std::vector<ExportedEvent>& exported,
                      const std::string& identity, const CalendarDate& today, int64_t stampSeconds) {
  if (plan.puts.empty()) return;
  std::unordered_map<std::string, PlannedPut*> putOfUid;
  for (PlannedPut& put : plan.puts) putOfUid[put.uid] = &put;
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
  // The import record tells only the lines of events new there; a sync without any reads none.
  ImportRecord record;
  bool recordRead = false;
  std::unordered_map<std::string, int> changes;
  for (;;) {
    if (view.newThere && !recordRead) {
      record = ReadImportRecord(schedulePath);
      recordRead = true;
    }
    *plan = PlanSync(last, lines, exported, record, view.events, client.CollectionPath(), today);
    MakePutCalendars(*plan, lines, exported, identity, today, stampSeconds);
    std::unordered_set<std::string> deleted;
    std::string changed;
    SyncOutcome sent = SendPlan(client, *plan, &view, &deleted, report, &changed);
    if (sent.failure == SyncFailure::NONE) break;
    // Changed there since it was listed: that one event is read again and decided for again,
    // with what was done here already seen there.
    if (sent.fault != DavFault::CHANGED || ++changes[changed] > REDECISIONS) return sent;
    std::vector<bool> gone;
    for (const RemoteEvent& event : view.events) gone.push_back(deleted.count(event.href) != 0);
    TakeOutGone(&view, gone);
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
