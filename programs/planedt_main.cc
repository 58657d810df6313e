// The schedule editor planedt: reads its command line, then hands a sync or a refresh over to planedt-sync,
// runs the calendar mode it names, or edits the schedule file it names.
#include "calendar_io/calendar_modes.h"
#include "planedt/planedt_program.h"
#include "planedt/sync_handover.h"
#include "terminal/full_screen.h"

int main(int argc, char** argv) {
  CommandLine line;
  int end = ReadCommandLine(PlanedtProgram(), argc, argv, line);
  if (end != RUN_PROGRAM) return end;
  if (line.Option("sync") != nullptr || line.Option("refresh") != nullptr) return HandOverToSync(argv);
  if (int checked = CheckCalendarToEdit(line); checked != RUN_PROGRAM) return checked;
  int mode = RunCalendarMode(line);
  return mode != NO_CALENDAR_MODE ? mode : RunFullScreen(PlanedtProgram(), line, RunScheduleEditor);
}
