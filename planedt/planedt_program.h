// The schedule editor planedt as a command: its command line (the editor's and the calendar
// modes') with --help, and the editor's run on the schedule file it names.
#pragma once
#include "system/command_line.h"

const ProgramSpec& PlanedtProgram();
// The run on the file of `line`, the calendar of --calendar or the default schedule, on the terminal taken: 0 after ESC, 1
// when the file can be neither read nor made.
ProgramEnd RunScheduleEditor(const CommandLine& line);
