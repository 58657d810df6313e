// Old entries out to the archive, written and flushed there before the schedule file is replaced.
#include "planedt/move_old.h"

#include <cstdio>
#include <vector>

#include "machine/clock.h"
#include "machine/dos_text.h"
#include "system/file_identity.h"
#include "system/file_lock.h"
#include "system/file_replace.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "planedt/busy_box.h"
#include "planedt/list_screen.h"
#include "schedule_file/schedule_file.h"
#include "schedule_file/move_journal.h"
#include "schedule_file/rewrite_lock.h"
#include "planedt/sort_schedule.h"
#include "schedule_file/temp_rewrite.h"
#include "schedule/date_spec.h"
#include "screen/attributes.h"
#include "schedule_file/text_blocks.h"

bool IsOldScheduleLine(std::string_view line, int year, int month, int day) {
  std::string datePart = SplitScheduleLine(line).datePart;
  DatePartForm part = ReadDatePartForm(datePart);
  if (part.form < 0 || FormGroup(part.form) != FULL_DATE_FORMS) return false;
  // Only the date counts: its times are not read.
  DateSpec parsed;
  parsed.year = year - 1;
  ScanDateFields(part.body, 0, &parsed);
  if (parsed.year != year) return parsed.year < year;
  if (parsed.month != month) return parsed.month < month;
  return parsed.day < day;
}

namespace {

// The file's lines (its end mark left out) and which of them are old.
struct SplitSchedule {
  std::string bytes;
  std::vector<bool> old;
};

// Notes which lines are old; the old lines' text, each with CR LF: the archive grows run after
// run, so its last line ends too and the next run's lines start anew.
std::string OldLinesText(SplitSchedule& file, int year, int month, int day) {
  size_t oldBytes = 0;
  std::string piece;
  for (size_t at = 0; at < file.bytes.size();) {
    TextSpan line = NextTextLine(file.bytes, at);
    at = line.next;
    piece.assign(file.bytes, line.start, line.length);
    if (line.ended) piece.push_back('\n');
    bool isOld = IsOldScheduleLine(piece, year, month, day);
    file.old.push_back(isOld);
    if (isOld) oldBytes += line.length + 2;
  }
  // Made to its size at once: grown by doubling, it could take twice the file.
  std::string oldText;
  oldText.reserve(oldBytes);
  size_t k = 0;
  for (size_t at = 0; at < file.bytes.size(); k++) {
    TextSpan line = NextTextLine(file.bytes, at);
    at = line.next;
    if (file.old[k]) oldText.append(file.bytes, line.start, line.length).append("\r\n");
  }
  return oldText;
}

// The lines that stay, each with CR LF when it had a line end, in large writes.
bool WriteKeptLines(const SplitSchedule& file, const ContentPut& put) {
  TextBlocks blocks(put);
  size_t k = 0;
  for (size_t at = 0; at < file.bytes.size(); k++) {
    TextSpan line = NextTextLine(file.bytes, at);
    at = line.next;
    if (file.old[k]) continue;
    if (!PutTextLine(blocks, std::string_view(file.bytes).substr(line.start, line.length), line.ended)) return false;
  }
  return PutLastBlock(blocks);
}

}  // namespace

RewriteResult MoveOldEntriesFile(const std::string& path, int year, int month, int day) {
  FileLock lock;
  RewriteResult begun = BeginScheduleRewrite(path, lock);
  if (begun != RewriteResult::OK) return begun;
  MoveJournal journal;
  journal.schedule = IdentityOfPath(path);
  // The file once in memory, its lines written from there: no copy of each line is held.
  SplitSchedule file;
  if (!ReadScheduleText(path, file.bytes)) return RewriteResult::NOT_READ;
  std::string oldText = OldLinesText(file, year, month, day);
  std::string archive = ArchivePath(path);
  FileIdentity archiveBefore = IdentityOfPath(archive);
  journal.archiveLength = archiveBefore.known ? static_cast<long>(archiveBefore.size) : 0;
  // From here until the journal is gone, a kill leaves what the next editor takes back or finishes.
  if (WriteMoveJournal(path, journal) != 0) return RewriteResult::NOT_WRITTEN;
  long lengthBefore = -1;
  RewriteResult result =
      AppendFlushed(archive, oldText, lengthBefore, PermissionBitsOf(path)) == 0
          ? ReplaceScheduleFileWith(path, [&file](const ContentPut& put) { return WriteKeptLines(file, put); })
          : RewriteResult::NOT_WRITTEN;
  // The lines stayed in the schedule file, so the archive gives them back. Should even the cut
  // back fail, the journal stays and the next editor tries again.
  if (result != RewriteResult::OK && lengthBefore >= 0 && TruncateBack(archive, lengthBefore) != 0) return result;
  RemoveMoveJournal(path);
  return result;
}

ListChange MoveOldEntries(const std::string& path) {
  SetAttribute(ATTR_NORMAL);
  KeyCode key = ConfirmPrompt(SJ("古くなった予定を別ファイルに移動します。よろしいですか？ RET:削除 ESC:中止"));
  if (key != KC_RETURN) return ListChange::KEPT;
  BusyBox box = ShowBusyBox(30, 8, 43, 10, SJ(" 処　理　中 "));
  DateTime today = ReadDateTime();
  RewriteResult result = MoveOldEntriesFile(path, today.year, today.month, today.day);
  HideBusyBox(box);
  if (result != RewriteResult::OK) {
    ReportRewriteFailure(result);
    return ListChange::KEPT;
  }
  return ListChange::REWRITTEN;
}
