// Where the schedule file and the files beside it are: the argument, or the default schedule.
#pragma once
#include <string>

#include "system/sibling_path.h"

// The first argument when there is one (further ones are ignored). Else, in a portable copy,
// "yotei.dat" beside the program (found through PATH when it was started by its name alone);
// in an installed one the launcher's schedule QX3YOTEI.CFG in the launcher's home.
std::string SchedulePathFromArguments(int argc, const char* const* argv);

// The schedule the command-line modes take without one named: the launcher's QX3YOTEI.CFG
// wherever the program has a launcher (QX3_MENU.CFG beside it, or a home elsewhere), since that
// is the schedule the user sees; "yotei.dat" beside it only in a portable copy without one.
std::string LauncherSchedulePath(const std::string& programPath);
