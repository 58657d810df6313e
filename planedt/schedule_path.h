// Where the schedule file and the files beside it are: the argument, or the default schedule.
#pragma once
#include <string>
#include <string_view>

// Everything up to and including the last "/", empty when there is none.
std::string DirectoryPart(std::string_view path);

// `name` in the directory of `path` ("yotei.tmp" and "yotei.old" beside the schedule file).
std::string SiblingPath(std::string_view path, std::string_view name);

// The first argument when there is one (further ones are ignored). Else, in a portable copy,
// "yotei.dat" beside the program (found through PATH when it was started by its name alone);
// in an installed one the launcher's schedule QX3YOTEI.CFG in the launcher's home.
std::string SchedulePathFromArguments(int argc, const char* const* argv);
