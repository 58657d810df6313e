// Paths of files that sit beside another: the lock, temporary and archive files of a schedule.
#pragma once
#include <string>
#include <string_view>

// Everything up to and including the last "/", empty when there is none.
std::string DirectoryPart(std::string_view path);

// `name` in the directory of `path` ("yotei.tmp" and "yotei.old" beside the schedule file).
std::string SiblingPath(std::string_view path, std::string_view name);
