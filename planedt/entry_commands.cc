// Add and edit through the entry form, copy and delete after a question; all through TempRewrite.
#include "planedt/entry_commands.h"

#include "machine/clock.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "planedt/entry_form.h"
#include "planedt/list_screen.h"
#include "schedule_file/temp_rewrite.h"
#include "screen/attributes.h"
#include "screen/rect.h"

namespace {

// Any failure but a file changed behind the list is told on line 25 and counts as no change.
ListChange RewriteOrReport(const std::string& path, const RewriteRule& rule, const FileIdentity& listed) {
  RewriteResult result = TempRewrite(path, rule, listed);
  if (result == RewriteResult::OK) return ListChange::REWRITTEN;
  if (result == RewriteResult::STALE) return ListChange::OUT_OF_DATE;
  ReportRewriteFailure(result);
  return ListChange::KEPT;
}

// Asked before a form or question is shown, so the user does not answer about a line that is gone;
// TempRewrite asks again under the lock.
bool ListedFileChanged(const std::string& path, const FileIdentity& listed) {
  return !SameFileState(listed, IdentityOfPath(path));
}

// The form on the values; the list screen is drawn again whatever the form's end.
ListChange FormAndRewrite(const std::string& path, RewriteKind kind, int entryIndex, const DateSpec& values, std::string text,
                   const FileIdentity& listed) {
  if (ListedFileChanged(path, listed)) return ListChange::OUT_OF_DATE;
  std::string line;
  int saved = EntryForm(values, text, line);
  FullScreenWindow();
  SetAttribute(ATTR_NORMAL);
  ClearWindow();
  ListScreen();
  if (!saved) return ListChange::KEPT;
  return RewriteOrReport(path, RewriteRule{kind, entryIndex, line}, listed);
}

ListChange ConfirmAndRewrite(const std::string& path, RewriteKind kind, int entryIndex, const char* question,
                      const FileIdentity& listed) {
  if (ListedFileChanged(path, listed)) return ListChange::OUT_OF_DATE;
  if (ConfirmPrompt(question) != KC_RETURN) return ListChange::KEPT;
  return RewriteOrReport(path, RewriteRule{kind, entryIndex, ""}, listed);
}

}  // namespace

ListChange AddScheduleEntry(const std::string& path, int entryIndex, const FileIdentity& listed) {
  DateSpec values;
  values.year = ReadDateTime().year - 1;
  return FormAndRewrite(path, REWRITE_ADD, entryIndex, values, "", listed);
}

ListChange EditScheduleEntry(const std::string& path, int entryIndex, const ScheduleLine& line, const FileIdentity& listed) {
  DateSpec values = ParseDatePart(line.datePart, ReadDateTime().year);
  return FormAndRewrite(path, REWRITE_EDIT, entryIndex, values, line.text, listed);
}

ListChange CopyScheduleEntry(const std::string& path, int entryIndex, const FileIdentity& listed) {
  return ConfirmAndRewrite(path, REWRITE_COPY, entryIndex,
                           SJ("カーソル位置の予定をコピーします。よろしいですか？ RET:コピー ESC:中止"), listed);
}

ListChange DeleteScheduleEntry(const std::string& path, int entryIndex, const FileIdentity& listed) {
  return ConfirmAndRewrite(path, REWRITE_DELETE, entryIndex,
                           SJ("カーソル位置の予定を削除します。よろしいですか？ RET:削除 ESC:中止"), listed);
}
