// The append of one line, journalled by the length before it.
#include "schedule_file/schedule_append.h"

#include <climits>
#include <cstdio>
#include <optional>

#include "machine/dos_text.h"
#include "schedule_file/rewrite_lock.h"
#include "schedule_file/temp_rewrite.h"
#include "schedule_file/append_journal.h"
#include "system/file_identity.h"
#include "system/file_lock.h"
#include "system/file_replace.h"
#include "system/sibling_path.h"
#include "system/write_steps.h"

namespace {

// The schedule's last byte, or -1 for an empty file; -2 when it cannot be read.
int LastByte(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return -2;
  int last = std::fseek(file, -1, SEEK_END) == 0 ? std::fgetc(file) : -1;
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? -2 : last;
}

}  // namespace

RewriteResult AppendScheduleLine(const std::string& path, const std::string& line) {
  FileLock lock;
  RewriteResult begun = BeginScheduleRewrite(path, lock);
  if (begun != RewriteResult::OK) return begun;
  int last = LastByte(path);
  std::optional<uint64_t> textEnd = TextEndOfFile(path);
  if (last == -2 || !textEnd) return RewriteResult::NOT_READ;
  if (*textEnd < static_cast<uint64_t>(IdentityOfPath(path).size)) {
    // The text ends at an end-of-file mark: the line goes after the last line, before the mark.
    ReleaseFileLock(lock);
    return TempRewrite(path, RewriteRule{REWRITE_ADD, INT_MAX, line + "\n"});
  }
  std::string content = last == -1 || last == '\n' ? "" : "\r\n";
  AppendCrLfText(content, line + "\n");
  long before = IdentityOfPath(path).size;
  if (BeginAppendJournal(path, before) != 0) return RewriteResult::NOT_WRITTEN;
  WriteStep();
  long lengthBefore = -1;
  if (AppendFlushed(path, content, lengthBefore) != 0) {
    if (TruncateBack(path, lengthBefore) == 0) EndAppendJournal(path);
    return RewriteResult::NOT_WRITTEN;
  }
  WriteStep();
  EndAppendJournal(path);
  return RewriteResult::OK;
}
