// The schedule editor planedt: reads its command line, then runs the calendar mode it names or
// edits the schedule file it names.
#include "caldav/sync_mode.h"
#include "calendar_io/calendar_modes.h"
#include "planedt/planedt_program.h"
#include "terminal/full_screen.h"

int main(int argc, char** argv) {
  CommandLine line;
  int end = ReadCommandLine(PlanedtProgram(), argc, argv, line);
  if (end != RUN_PROGRAM) return end;
  int mode = RunSyncMode(line);
  if (mode == NO_CALENDAR_MODE) mode = RunCalendarMode(line);
  return mode != NO_CALENDAR_MODE ? mode : RunFullScreen(PlanedtProgram(), line, RunScheduleEditor);
}
