// planedt-sync: planedt --sync URL [SCHEDULE] in a program of its own, the one that links libcurl
// and libxml2; planedt hands its command line over as it stands.
#include "caldav/sync_mode.h"
#include "calendar_io/calendar_modes.h"
#include "planedt/planedt_program.h"

int main(int argc, char** argv) {
  CommandLine line;
  int end = ReadCommandLine(PlanedtProgram(), argc, argv, line);
  if (end != RUN_PROGRAM) return end;
  int mode = RunSyncMode(line);
  return mode != NO_CALENDAR_MODE ? mode : UsageError("planedt-sync runs --sync URL [SCHEDULE] only");
}
