// The start and end of a full-screen program, the same for the launcher and the editor: the
// terminal taken over, the program run, the terminal given back, then the program's message.
#pragma once
#include "system/command_line.h"

// Runs `run` with the terminal taken (mouse tracking unless --no-mouse) and answers its exit
// status; 2, with a message, when standard input and output are no usable terminal.
int RunFullScreen(const ProgramSpec& program, const CommandLine& line, ProgramEnd (*run)(const CommandLine&));
