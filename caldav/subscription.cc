// A subscription's fetch (a conditional GET through the sync's client), its conversion by the
// import into an empty schedule of its own, and the copy replaced under its lock when it differs.
#include "caldav/subscription.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "caldav/dav_client.h"
#include "caldav/fetch_validators.h"
#include "calendar_io/calendar_modes.h"
#include "calendar_io/import_merge.h"
#include "machine/dos_text.h"
#include "schedule_file/rewrite_lock.h"
#include "schedule_file/temp_rewrite.h"

namespace {

SubscriptionOutcome Failed(const std::string& problem) { return {SubscriptionResult::FAILED, problem, {}}; }

bool IsAddress(const std::string& source) { return source.rfind("https://", 0) == 0 || source.rfind("http://", 0) == 0; }

// The copy's lines made by the import from `ics`: into an empty schedule in a folder of its own,
// so that neither the copy nor any record beside it sees a half-made conversion.
SubscriptionOutcome Convert(const std::string& ics, const std::string& schedulePath, const CalendarDate& today,
                            std::vector<std::string>* pieces) {
  SubscriptionOutcome outcome;
  IcsImport events;
  if (ReadIcsEvents(ics, today, &events) != ICS_READ) return Failed("it is not an iCalendar file (no VCALENDAR)");
  outcome.notes = std::move(events.notes);
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/planedt-refresh-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return Failed("cannot make a folder in " + folder + ": " + std::strerror(errno));
  std::string converted = folder + "/yotei.dat";
  ScheduleImport done = ImportIntoSchedule(converted, ScheduleIdentity(schedulePath), events, today, false);
  bool read = done.result == RewriteResult::OK && ReadAllPieces(converted, WHOLE_LINE, *pieces);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (!read) return Failed("cannot convert it in " + folder);
  return outcome;
}

// Puts `pieces` in the place of the copy's lines under its lock, unless they are those lines.
SubscriptionOutcome Replace(const std::string& schedulePath, const std::vector<std::string>& pieces,
                            SubscriptionOutcome outcome) {
  FileLock lock;
  RewriteResult begun = MakeMissingSchedule(schedulePath);
  if (begun == RewriteResult::OK) begun = BeginScheduleRewrite(schedulePath, lock);
  if (begun == RewriteResult::BUSY) return Failed(schedulePath + " is in use");
  if (begun != RewriteResult::OK) return Failed("cannot write " + schedulePath);
  std::vector<std::string> old;
  if (!ReadAllPieces(schedulePath, WHOLE_LINE, old)) return Failed("cannot read " + schedulePath);
  // An unchanged calendar leaves the file as it was, so the launcher's cache of it stays good.
  if (old == pieces) {
    outcome.result = SubscriptionResult::UNCHANGED;
    return outcome;
  }
  if (ReplaceScheduleFile(schedulePath, pieces) != RewriteResult::OK) return Failed("cannot write " + schedulePath);
  outcome.result = SubscriptionResult::UPDATED;
  return outcome;
}

// The calendar at `address`, or UNCHANGED when the server says it is as at the last fetch.
SubscriptionOutcome Fetch(const std::string& address, const std::string& schedulePath, const std::string& netrcHome,
                          std::string* ics, FetchValidators* validators) {
  DavClient client;
  std::string detail;
  DavFault opened = client.Open(address, netrcHome, &detail);
  if (opened != DavFault::NONE) return Failed(DavFaultMessage(opened, detail));
  FetchValidators last = ReadFetchValidators(schedulePath, address);
  DavRequest request{"GET", address, {"Accept: text/calendar"}, ""};
  if (!last.etag.empty()) request.headers.push_back("If-None-Match: " + last.etag);
  if (!last.lastModified.empty()) request.headers.push_back("If-Modified-Since: " + last.lastModified);
  DavAnswer answer = client.Send(request);
  if (answer.fault != DavFault::NONE) return Failed(DavFaultMessage(answer.fault, answer.detail));
  if (answer.status == 304) return {SubscriptionResult::UNCHANGED, "", {}};
  if (answer.status != 200) return Failed(DavFaultMessage(DavFault::UNEXPECTED, answer.detail));
  *ics = std::move(answer.body);
  *validators = FetchValidators{address, answer.etag, answer.lastModified};
  return {SubscriptionResult::UPDATED, "", {}};
}

}  // namespace

SubscriptionOutcome RefreshSubscription(const std::string& source, const std::string& schedulePath,
                                        const std::string& launcherHome, const std::string& netrcHome,
                                        const CalendarDate& today) {
  std::string ics;
  FetchValidators validators;
  if (IsAddress(source)) {
    SubscriptionOutcome fetched = Fetch(source, schedulePath, netrcHome, &ics, &validators);
    if (fetched.result != SubscriptionResult::UPDATED) return fetched;
  } else {
    std::string path = source.empty() || source.front() == '/' ? source : launcherHome + source;
    if (!ReadFileBytes(path, ics)) return Failed("cannot read " + path);
  }
  std::vector<std::string> pieces;
  SubscriptionOutcome converted = Convert(ics, schedulePath, today, &pieces);
  if (converted.result == SubscriptionResult::FAILED) return converted;
  SubscriptionOutcome replaced = Replace(schedulePath, pieces, std::move(converted));
  // Kept only with the copy they describe: after a failed write the next fetch is a whole one.
  if (replaced.result != SubscriptionResult::FAILED && !validators.address.empty()) {
    WriteFetchValidators(schedulePath, validators);
  }
  return replaced;
}
