// The launcher qxmenu as a command: its command line and --help, and the home made at the first
// start.
#pragma once
#include "system/command_line.h"

const ProgramSpec& LauncherProgram();

// The run with the numbers of `line`, on the terminal taken: the launcher's exit code (0
// launched, 1 quit), or 2 when the home cannot be made.
ProgramEnd RunLauncherProgram(const CommandLine& line);
