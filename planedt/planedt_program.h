// The schedule editor planedt as a command: its command line and --help, the schedule file it
// edits, and the terminal taken for the run and given back.
#pragma once
#include "machine/command_line.h"

const ProgramSpec& PlanEditorProgram();

// The run on the file of `line` or the default schedule: 0 after ESC, 1 when the file can be
// neither read nor made, 2 without a terminal.
int RunPlanEditorProgram(const CommandLine& line);
