// Writing, reading and acting on the move journal: the archive's old length and the schedule
// file's identity, a line each.
#include "schedule_file/move_journal.h"

#include <cstdlib>
#include <vector>

#include "machine/dos_text.h"
#include "system/file_replace.h"
#include "schedule_file/record_path.h"

namespace {

std::string JournalPath(const std::string& path) { return RecordPath(path, "yotei.jnl"); }

// The journal's two lines, both with their line ends: a journal cut short is no journal.
bool ReadMoveJournal(const std::string& path, MoveJournal& journal) {
  std::vector<TextLine> lines;
  if (!ReadTextLines(JournalPath(path), lines) || lines.size() != 2 || !lines[0].ended || !lines[1].ended)
    return false;
  char* end = nullptr;
  journal.archiveLength = std::strtol(lines[0].text.c_str(), &end, 10);
  if (lines[0].text.empty() || *end != '\0' || journal.archiveLength < 0) return false;
  return ParseIdentityText(lines[1].text, journal.schedule);
}

}  // namespace

std::string ArchivePath(const std::string& path) { return RecordPath(path, "yotei.old"); }

int WriteMoveJournal(const std::string& path, const MoveJournal& journal) {
  std::string text;
  AppendCrLfText(text, std::to_string(journal.archiveLength) + "\n" + IdentityText(journal.schedule) + "\n");
  return WriteNewFile(JournalPath(path), text);
}

int RemoveMoveJournal(const std::string& path) { return RemoveFlushed(JournalPath(path)); }

int FinishUnfinishedMove(const std::string& path) {
  if (!NameTaken(JournalPath(path))) return 0;
  MoveJournal journal;
  if (ReadMoveJournal(path, journal) && SameFileState(journal.schedule, IdentityOfPath(path))) {
    FileIdentity archive = IdentityOfPath(ArchivePath(path));
    if (archive.known && archive.size > journal.archiveLength &&
        TruncateBack(ArchivePath(path), journal.archiveLength) != 0)
      return 1;
  }
  return RemoveMoveJournal(path);
}
