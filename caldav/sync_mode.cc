// The sync's arguments and its messages: a line for each note and conflict, then one summary line
// (none with --quiet) or one line that says what failed, all on standard error.
#include "caldav/sync_mode.h"

#include <cstdio>

#include "caldav/calendar_sync.h"
#include "calendar_io/calendar_modes.h"

int RunSyncMode(const CommandLine& line) {
  const std::string* url = line.Option("sync");
  if (url == nullptr) return NO_CALENDAR_MODE;
  if (line.Option("export-ics") != nullptr || line.Option("import-ics") != nullptr || line.Option("agenda") != nullptr) {
    return UsageError("give one of --sync, --export-ics, --import-ics and --agenda");
  }
  if (line.operands.size() > 1) return UsageError("--sync takes URL and one SCHEDULE at most");
  std::string path = ScheduleToChange(line, 0);
  bool quiet = line.Option("quiet") != nullptr;
  FileLock lock;
  SyncOutcome outcome = TakeSyncLock(path, quiet, lock);
  SyncReport report;
  if (outcome.failure == SyncFailure::NONE) outcome = SyncSchedule(path, *url, NetrcHome(), Today(), &report);
  for (const std::string& message : report.messages) std::fprintf(stderr, "planedt: %s\n", ForTerminal(message).c_str());
  if (outcome.failure != SyncFailure::NONE) {
    std::fprintf(stderr, "planedt: sync failed: %s; %s %s\n", ForTerminal(SyncFailureMessage(outcome)).c_str(), path.c_str(),
                 ScheduleAfterFailure(outcome));
    return 1;
  }
  // --quiet, for a sync run by a timer or cron: a log of failures alone.
  if (quiet) return 0;
  std::fprintf(stderr, "planedt: synced %s with %s: %s\n", path.c_str(), url->c_str(), SyncSummary(report).c_str());
  return 0;
}
