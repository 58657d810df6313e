// Writing files so that they are either complete on disk or not changed: flushed to the disk
// before they count, put in the place of an old file only by a rename once whole, and grown by an
// append that can be taken back.
#pragma once
#include <string>

// Writes `content` to `path`, flushed to the disk; 0 ok, 1 failed (a partly written file is
// removed again).
int WriteWholeFile(const std::string& path, const std::string& content);

// Puts `content` in the place of the existing file `path` through `temporary`, renamed over it
// once complete, with the old file's permission bits, the rename itself flushed with the directory.
// A file the user may not write is left alone. 0 ok, 1 failed (`path` exactly as it was,
// `temporary` gone).
int ReplaceWholeFile(const std::string& path, const std::string& temporary, const std::string& content);

// Appends `content` to `path` (created when missing) and flushes it to the disk; 0 ok, 1 failed.
// `lengthBefore` receives the file's length before the append (-1 when it could not be opened),
// to take the append back with.
int AppendFlushed(const std::string& path, const std::string& content, long& lengthBefore);

// Cuts the file back to `length`, as it was before an append; 0 ok, 1 failed (also for -1).
int TruncateBack(const std::string& path, long length);
