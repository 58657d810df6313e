// planedt-sync: planedt --sync URL [SCHEDULE] and planedt --refresh in a program of its own, the one that links libcurl
// and libxml2; planedt hands its command line over as it stands.
#include "caldav/refresh_mode.h"
#include "caldav/sync_mode.h"
#include "calendar_io/calendar_modes.h"
#include "planedt/planedt_program.h"

namespace {

std::string SyncHelp(const std::string&) {
  return "Usage: planedt-sync --sync URL [--quiet] [SCHEDULE]\n"
         "       planedt-sync --refresh [--quiet]\n"
         "       planedt-sync --help | --version\n"
         "The program that planedt --sync and planedt --refresh run in their place,\n"
         "with the same command line: it makes the schedule and the CalDAV calendar\n"
         "at URL agree both ways, or fetches and syncs the calendars of the launcher's\n"
         "list. Run it as planedt; planedt --help tells both and the default SCHEDULE,\n"
         "and the manual page planedt(1) the rest.\n";
}

}  // namespace

int main(int argc, char** argv) {
  // planedt's options and name in messages, since planedt hands its command line over whole and
  // the user typed planedt; a help of its own, for whoever runs this program by its own name.
  ProgramSpec program = PlanedtProgram();
  program.help = SyncHelp;
  CommandLine line;
  int end = ReadCommandLine(program, argc, argv, line);
  if (end != RUN_PROGRAM) return end;
  int mode = RunSyncMode(line);
  if (mode == NO_CALENDAR_MODE) mode = RunRefreshMode(line);
  return mode != NO_CALENDAR_MODE ? mode : UsageError("planedt-sync runs --sync URL [SCHEDULE] and --refresh only");
}
