// The refresh's arguments and messages: each subscription fetched and converted, each synced
// calendar synced as --sync does, each into its own file in the home's folder of calendars.
#include "caldav/refresh_mode.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "caldav/calendar_sync.h"
#include "caldav/subscription.h"
#include "calendar_io/calendar_modes.h"
#include "home/home_files.h"
#include "home/launcher_home.h"
#include "machine/sjis.h"
#include "schedule_file/calendar_list.h"
#include "schedule_file/fetch_failure.h"

namespace {

// Whether the subscription was brought up to date, else what failed in `failure` (UTF-8); on
// standard error what went wrong and what was done.
bool RefreshSubscribed(const CalendarSource& calendar, const std::string& path, const std::string& home, bool quiet,
                       std::string* failure) {
  const char* name = calendar.name.c_str();
  SubscriptionOutcome outcome = RefreshSubscription(calendar.source, path, home, NetrcHome(), Today());
  switch (outcome.result) {
    case SubscriptionResult::FAILED: {
      std::error_code error;
      std::fprintf(stderr, "planedt: %s: cannot refresh %s: %s; %s %s\n", name, ForTerminal(calendar.source).c_str(),
                   ForTerminal(outcome.problem).c_str(), path.c_str(),
                   std::filesystem::exists(path, error) ? "is kept as it was" : "is not there yet");
      *failure = outcome.problem;
      return false;
    }
    case SubscriptionResult::UPDATED:
      // Told when the entries change, not at every refresh of the same calendar.
      for (const std::string& note : outcome.notes) std::fprintf(stderr, "planedt: %s: %s\n", name, ForTerminal(note).c_str());
      if (!quiet) std::fprintf(stderr, "planedt: %s: %s updated\n", name, path.c_str());
      return true;
    case SubscriptionResult::UNCHANGED:
      if (!quiet) std::fprintf(stderr, "planedt: %s: %s unchanged\n", name, path.c_str());
      return true;
  }
  return true;
}

// The same for a synced calendar, synced as --sync syncs the schedule.
bool SyncCalendar(const CalendarSource& calendar, const std::string& path, bool quiet, std::string* failure) {
  const char* name = calendar.name.c_str();
  SyncReport report;
  SyncOutcome outcome = SyncSchedule(path, calendar.source, NetrcHome(), Today(), &report);
  for (const std::string& message : report.messages) std::fprintf(stderr, "planedt: %s: %s\n", name, ForTerminal(message).c_str());
  if (outcome.failure != SyncFailure::NONE) {
    std::fprintf(stderr, "planedt: %s: sync failed: %s; %s %s\n", name, ForTerminal(SyncFailureMessage(outcome)).c_str(),
                 path.c_str(), ScheduleAfterFailure(outcome));
    *failure = SyncFailureMessage(outcome);
    return false;
  }
  if (!quiet) std::fprintf(stderr, "planedt: %s: synced %s: %s\n", name, path.c_str(), SyncSummary(report).c_str());
  return true;
}

// Whether the calendar was brought up to date; the mark by which the launcher names a calendar
// whose last fetch failed is left or taken away.
bool RefreshCalendar(const CalendarSource& calendar, const std::string& home, bool quiet) {
  std::string path = CalendarSchedulePath(home, calendar);
  std::string failure;
  bool done = true;
  switch (calendar.kind) {
    case CalendarKind::FILE:
      // Read where it is: nothing to fetch.
      return true;
    case CalendarKind::ICS:
      done = RefreshSubscribed(calendar, path, home, quiet, &failure);
      break;
    case CalendarKind::CALDAV:
      done = SyncCalendar(calendar, path, quiet, &failure);
      break;
  }
  if (done) {
    ClearFetchFailure(path);
  } else {
    // For the launcher's line 25, in Shift-JIS.
    MarkFetchFailed(path, Utf8ToSjis(failure));
  }
  return done;
}

}  // namespace

int RunRefreshMode(const CommandLine& line) {
  if (line.Option("refresh") == nullptr) return NO_CALENDAR_MODE;
  for (const char* other : {"sync", "export-ics", "import-ics", "agenda", "add", "due", "search", "holidays", "calendar"}) {
    if (line.Option(other) != nullptr) return UsageError(std::string("--refresh goes with --quiet only, not --") + other);
  }
  if (!line.operands.empty()) return UsageError("--refresh takes no operand: it refreshes the calendars of " +
                                                std::string(CALENDAR_LIST_FILE));
  std::string home = FindLauncherHome(ProgramDirectory(line.programPath)).directory;
  CalendarList list = ReadCalendarList(home);
  for (const std::string& problem : list.problems) std::fprintf(stderr, "planedt: %s\n", ForTerminal(problem).c_str());
  std::string folder = home + CALENDAR_COPIES_DIRECTORY;
  bool fetched = false;
  for (const CalendarSource& calendar : list.calendars) fetched |= calendar.kind != CalendarKind::FILE;
  // A home without calendars to fetch stays as it is: the sync's timer refreshes on every home.
  if (fetched && mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "planedt: cannot make %s; no calendar was refreshed\n", folder.c_str());
    return 1;
  }
  bool quiet = line.Option("quiet") != nullptr;
  bool all = true;
  for (const CalendarSource& calendar : list.calendars) all &= RefreshCalendar(calendar, home, quiet);
  return all ? 0 : 1;
}
