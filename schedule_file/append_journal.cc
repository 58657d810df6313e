// Taking back an append that a kill cut short. The length before is kept on the file itself (an
// extended attribute), so that a writer through any of its names finds it; where the file system
// keeps no such attribute, in the journal file beside the name.
#include "schedule_file/append_journal.h"

#include <sys/xattr.h>

#include <cstdlib>
#include <string_view>

#include "machine/dos_text.h"
#include "system/file_identity.h"
#include "system/file_replace.h"
#include "system/sibling_path.h"

namespace {

constexpr char APPEND_LENGTH_ATTRIBUTE[] = "user.qxmenu.append";

// The length a journal's text "LENGTH\r\n" holds, or -1 for a journal cut short.
long JournalledLength(std::string_view text) {
  std::string digits(text);
  char* end = nullptr;
  long length = std::strtol(digits.c_str(), &end, 10);
  return end != digits.c_str() && std::string_view(end) == "\r\n" ? length : -1;
}

}  // namespace

std::string AppendJournalPath(const std::string& path) { return SiblingPath(path, "yotei.add"); }

int BeginAppendJournal(const std::string& path, long lengthBefore) {
  std::string text = std::to_string(lengthBefore) + "\r\n";
  if (setxattr(path.c_str(), APPEND_LENGTH_ATTRIBUTE, text.data(), text.size(), 0) == 0) return 0;
  return WriteWholeFile(AppendJournalPath(path), text);
}

void EndAppendJournal(const std::string& path) {
  removexattr(path.c_str(), APPEND_LENGTH_ATTRIBUTE);
  if (NameTaken(AppendJournalPath(path))) RemoveFlushed(AppendJournalPath(path));
}

bool AppendUnfinished(const std::string& path) {
  return getxattr(path.c_str(), APPEND_LENGTH_ATTRIBUTE, nullptr, 0) >= 0 || NameTaken(AppendJournalPath(path));
}

int TakeBackUnfinishedAppend(const std::string& path) {
  char text[32];
  ssize_t got = getxattr(path.c_str(), APPEND_LENGTH_ATTRIBUTE, text, sizeof text);
  std::string journal;
  bool beside = got < 0 && ReadFileBytes(AppendJournalPath(path), journal);
  if (got < 0 && !beside) return 0;
  long length = JournalledLength(beside ? std::string_view(journal) : std::string_view(text, static_cast<size_t>(got)));
  if (length >= 0 && TruncateBack(path, length) != 0) return 1;
  EndAppendJournal(path);
  return 0;
}
