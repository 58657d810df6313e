// The sync's arguments and its messages: a line for each note and conflict, then one summary line
// (none with --quiet) or one line that says what failed, all on standard error.
#include "caldav/sync_mode.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "caldav/calendar_sync.h"
#include "calendar_io/calendar_modes.h"

namespace {

// The directory of ~/.netrc: $HOME, else the user's home in the password database.
std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : ".";
}

std::string FailureMessage(const SyncOutcome& outcome) {
  switch (outcome.failure) {
    case SyncFailure::SERVER:
      return DavFaultMessage(outcome.fault, outcome.detail);
    case SyncFailure::NOT_A_CALENDAR:
      return outcome.detail + " is not a CalDAV calendar collection";
    case SyncFailure::SCHEDULE_NOT_READ:
      return "cannot read " + outcome.detail;
    case SyncFailure::SCHEDULE_BUSY:
      return outcome.detail + " is in use by an editor";
    case SyncFailure::NOT_WRITTEN:
      return "cannot write " + outcome.detail;
    case SyncFailure::NONE:
      break;
  }
  return "";
}

}  // namespace

int RunSyncMode(const CommandLine& line) {
  const std::string* url = line.Option("sync");
  if (url == nullptr) return NO_CALENDAR_MODE;
  if (line.Option("export-ics") != nullptr || line.Option("import-ics") != nullptr || line.Option("agenda") != nullptr) {
    return UsageError("give one of --sync, --export-ics, --import-ics and --agenda");
  }
  if (line.operands.size() > 1) return UsageError("--sync takes URL and one SCHEDULE at most");
  std::string path = ScheduleToChange(line, 0);
  SyncReport report;
  SyncOutcome outcome = SyncSchedule(path, *url, HomeDirectory(), Today(), &report);
  for (const std::string& message : report.messages) std::fprintf(stderr, "planedt: %s\n", ForTerminal(message).c_str());
  if (outcome.failure != SyncFailure::NONE) {
    std::fprintf(stderr, "planedt: sync failed: %s; %s %s\n", ForTerminal(FailureMessage(outcome)).c_str(), path.c_str(),
                 outcome.scheduleChanged ? "holds the sync's changes, but the records beside it do not"
                                         : "was not changed");
    return 1;
  }
  // --quiet, for a sync run by a timer or cron: a log of failures alone.
  if (line.Option("quiet") != nullptr) return 0;
  std::fprintf(stderr, "planedt: synced %s with %s: up %d, down %d, deleted %d, conflicts %d\n", path.c_str(),
               url->c_str(), report.up, report.down, report.deleted, report.conflicts);
  return 0;
}
