// Where the schedule file and the files beside it are: the argument, or the default schedule.
#pragma once
#include <string>

#include "system/sibling_path.h"

// The first argument when there is one (further ones are ignored). Else, in a portable copy,
// "yotei.dat" beside the program (found through PATH when it was started by its name alone);
// in an installed one the launcher's schedule QX3YOTEI.CFG in the launcher's home.
std::string SchedulePathFromArguments(int argc, const char* const* argv);
