// The launcher's home: the absolute directory of the program, where all its files lie.
#pragma once
#include <string>

// The directory of `programPath` (the path the program was started by) with a "/" at its end.
// A path without "/" is looked up through PATH as the shell would; the result is absolute.
std::string HomeDirectory(const std::string& programPath);
