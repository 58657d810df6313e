// The launcher qxmenu as a command: its command line and --help, the home made at the first
// start, and the terminal taken for the run and given back.
#pragma once
#include "machine/command_line.h"

const ProgramSpec& LauncherProgram();

// The run with the numbers of `line`: the launcher's exit code (0 launched, 1 quit), or 2 when
// there is no terminal or the home cannot be made.
int RunLauncherProgram(const CommandLine& line);
