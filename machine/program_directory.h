// The absolute directory of a program, found as the shell found the program; the launcher keeps
// all its files there, and the editor its default schedule file.
#pragma once
#include <string>

// The directory of `programPath` (the path the program was started by) with a "/" at its end.
// A path without "/" is looked up through PATH as the shell would; the result is absolute.
std::string ProgramDirectory(const std::string& programPath);
