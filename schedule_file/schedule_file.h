// A schedule file as every program reads it: opened under the lock readers share, once what a
// stopped writer left (an overwrite in place, an add) is finished, so that no reader sees a rewrite
// half done; its text read by the one rule of DOS text, up to the first Ctrl-Z.
#pragma once
#include <string>
#include <vector>

#include "machine/dos_text.h"
#include "system/file_identity.h"
#include "system/file_lock.h"

struct ScheduleFile {
  ScheduleFile() = default;
  ScheduleFile(const ScheduleFile&) = delete;
  ScheduleFile& operator=(const ScheduleFile&) = delete;
  ~ScheduleFile();

  std::string path;
  FileLock lock;        // shared with other readers while the file is open
  PieceReader reader;
};

// What opening found: the file open, no file there, a writer that kept it past the wait (or a
// stopped write that could not be finished), or a file that cannot be read.
enum class ScheduleOpen { OPENED, MISSING, BUSY, NOT_READ };

ScheduleOpen OpenScheduleFile(const std::string& path, ScheduleFile& file);
// The next line whole, with its line end when it has one; false after the last.
bool ReadScheduleLine(ScheduleFile& file, std::string& line);
// The identity of the file as opened, so that a reader can tell whether it was replaced since.
FileIdentity IdentityOfScheduleFile(const ScheduleFile& file);
// Closes the file and lets its lock go; false when it could not be read to the end of its text.
bool CloseScheduleFile(ScheduleFile& file);

// For a writer that holds the lock alone: every line whole with its line end, or the text as it
// stands in the file (CR LF and all, without what an end-of-file mark ends); false when the file
// cannot be read.
bool ReadWholeSchedule(const std::string& path, std::vector<std::string>& lines);
bool ReadScheduleText(const std::string& path, std::string& text);
