// Writing files so that they are either complete on disk or not changed: flushed to the disk
// before they count, and put in the place of an old file only by a rename once whole.
#pragma once
#include <string>

// Writes `content` to `path`, flushed to the disk; 0 ok, 1 failed (a partly written file is
// removed again).
int WriteWholeFile(const std::string& path, const std::string& content);

// Puts `content` in the place of the existing file `path` through `temporary`, renamed over it
// once complete, with the old file's permission bits. A file the user may not write is left
// alone. 0 ok, 1 failed (`path` exactly as it was, `temporary` gone).
int ReplaceWholeFile(const std::string& path, const std::string& temporary, const std::string& content);
