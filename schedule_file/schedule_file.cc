// Opening and reading a schedule file under the readers' lock.
#include "schedule_file/schedule_file.h"

#include <cerrno>
#include <cstdio>

#include "schedule_file/schedule_lock.h"

ScheduleFile::~ScheduleFile() { CloseScheduleFile(*this); }

ScheduleOpen OpenScheduleFile(const std::string& path, ScheduleFile& file) {
  CloseScheduleFile(file);
  file.path = path;
  // Where no lock can be had (a directory the user may not write), no writer can rewrite the
  // file either: it is read as it stands.
  if (LockScheduleForReading(path, file.lock) == LOCK_BUSY) return ScheduleOpen::BUSY;
  if (OpenPieceReader(path, file.reader)) return ScheduleOpen::OPENED;
  bool missing = errno == ENOENT;
  ReleaseFileLock(file.lock);
  return missing ? ScheduleOpen::MISSING : ScheduleOpen::NOT_READ;
}

bool ReadScheduleLine(ScheduleFile& file, std::string& line) { return ReadPiece(file.reader, WHOLE_LINE, line); }

FileIdentity IdentityOfScheduleFile(const ScheduleFile& file) { return IdentityOfOpenFile(fileno(file.reader.file)); }

bool CloseScheduleFile(ScheduleFile& file) {
  bool read = file.reader.file != nullptr && ClosePieceReader(file.reader);
  ReleaseFileLock(file.lock);
  return read;
}

bool ReadWholeSchedule(const std::string& path, std::vector<std::string>& lines) {
  return ReadAllPieces(path, WHOLE_LINE, lines);
}

bool ReadScheduleText(const std::string& path, std::string& text) {
  if (!ReadFileBytes(path, text)) return false;
  text.resize(TextLength(text));
  return true;
}
