// The launcher qxmenu as a command: its command line and --help, the home made at the first
// start, and the terminal taken for the run and given back.
#pragma once
#include "machine/command_line.h"

const ProgramSpec& LauncherProgram();

// The launcher's keys in brief, for the --help of qxmenu and of qx.
extern const char* const LAUNCHER_KEYS_HELP;

// The run with the numbers of `line`: the launcher's exit code (0 launched, 1 quit), or 2 when
// there is no terminal or the home cannot be made.
int RunLauncherProgram(const CommandLine& line);
