// The wrapper qx as a command: its command line and --help, then the wrapper's run.
#pragma once
#include "system/command_line.h"

const ProgramSpec& WrapperProgram();

// The wrapper's run with the numbers of `line` passed on to the launcher; its exit code.
int RunWrapperProgram(const CommandLine& line);
