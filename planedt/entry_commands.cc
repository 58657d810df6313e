// Add and edit through the entry form, copy and delete after a question; all through TempRewrite.
#include "planedt/entry_commands.h"

#include "machine/clock.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "planedt/entry_form.h"
#include "planedt/list_screen.h"
#include "planedt/temp_rewrite.h"
#include "screen/attributes.h"
#include "screen/rect.h"

namespace {

// 1 when the rule was written, LIST_OUT_OF_DATE when the file had changed; any other failure is
// told on line 25 and counts as no change.
int RewriteOrReport(const std::string& path, const RewriteRule& rule, const FileIdentity& listed) {
  int result = TempRewrite(path, rule, listed);
  if (result == REWRITE_OK) return 1;
  if (result == REWRITE_STALE) return LIST_OUT_OF_DATE;
  ReportRewriteFailure(result);
  return 0;
}

// Asked before a form or question is shown, so the user does not answer about a line that is gone;
// TempRewrite asks again under the lock.
bool ListedFileChanged(const std::string& path, const FileIdentity& listed) {
  return !SameFileState(listed, IdentityOfPath(path));
}

// The form on the values; the list screen is drawn again whatever the form's end.
int FormAndRewrite(const std::string& path, RewriteKind kind, int entryIndex, const DateSpec& values, std::string text,
                   const FileIdentity& listed) {
  if (ListedFileChanged(path, listed)) return LIST_OUT_OF_DATE;
  std::string line;
  int saved = EntryForm(values, text, line);
  FullScreenWindow();
  SetAttribute(ATTR_NORMAL);
  ClearWindow();
  ListScreen();
  if (!saved) return 0;
  return RewriteOrReport(path, RewriteRule{kind, entryIndex, line}, listed);
}

int ConfirmAndRewrite(const std::string& path, RewriteKind kind, int entryIndex, const char* question,
                      const FileIdentity& listed) {
  if (ListedFileChanged(path, listed)) return LIST_OUT_OF_DATE;
  if (ConfirmPrompt(question) != KC_RETURN) return 0;
  return RewriteOrReport(path, RewriteRule{kind, entryIndex, ""}, listed);
}

}  // namespace

int AddScheduleEntry(const std::string& path, int entryIndex, const FileIdentity& listed) {
  DateSpec values;
  values.year = ReadDateTime().year - 1;
  return FormAndRewrite(path, REWRITE_ADD, entryIndex, values, "", listed);
}

int EditScheduleEntry(const std::string& path, int entryIndex, const ScheduleLine& line, const FileIdentity& listed) {
  DateSpec values = ParseDatePart(line.datePart, ReadDateTime().year);
  return FormAndRewrite(path, REWRITE_EDIT, entryIndex, values, line.text, listed);
}

int CopyScheduleEntry(const std::string& path, int entryIndex, const FileIdentity& listed) {
  return ConfirmAndRewrite(path, REWRITE_COPY, entryIndex,
                           SJ("カーソル位置の予定をコピーします。よろしいですか？ RET:コピー ESC:中止"), listed);
}

int DeleteScheduleEntry(const std::string& path, int entryIndex, const FileIdentity& listed) {
  return ConfirmAndRewrite(path, REWRITE_DELETE, entryIndex,
                           SJ("カーソル位置の予定を削除します。よろしいですか？ RET:削除 ESC:中止"), listed);
}
