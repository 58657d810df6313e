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

// 1 when the rule was written; a failure is told on line 25 and counts as no change.
int RewriteOrReport(const std::string& path, const RewriteRule& rule) {
  if (TempRewrite(path, rule) == REWRITE_OK) return 1;
  ReportWriteFailure();
  return 0;
}

// The form on the values; the list screen is drawn again whatever the form's end.
int FormAndRewrite(const std::string& path, RewriteKind kind, int entryIndex, const DateSpec& values, std::string text) {
  std::string line;
  int saved = EntryForm(values, text, line);
  FullScreenWindow();
  SetAttribute(ATTR_NORMAL);
  ClearWindow();
  ListScreen();
  if (!saved) return 0;
  return RewriteOrReport(path, RewriteRule{kind, entryIndex, line});
}

int ConfirmAndRewrite(const std::string& path, RewriteKind kind, int entryIndex, const char* question) {
  if (ConfirmPrompt(question) != KC_RETURN) return 0;
  return RewriteOrReport(path, RewriteRule{kind, entryIndex, ""});
}

}  // namespace

int AddScheduleEntry(const std::string& path, int entryIndex) {
  DateSpec values;
  values.year = ReadDateTime().year - 1;
  return FormAndRewrite(path, REWRITE_ADD, entryIndex, values, "");
}

int EditScheduleEntry(const std::string& path, int entryIndex, const ScheduleLine& line) {
  DateSpec values = ParseDatePart(line.datePart, ReadDateTime().year);
  return FormAndRewrite(path, REWRITE_EDIT, entryIndex, values, line.text);
}

int CopyScheduleEntry(const std::string& path, int entryIndex) {
  return ConfirmAndRewrite(path, REWRITE_COPY, entryIndex,
                           SJ("カーソル位置の予定をコピーします。よろしいですか？ RET:コピー ESC:中止"));
}

int DeleteScheduleEntry(const std::string& path, int entryIndex) {
  return ConfirmAndRewrite(path, REWRITE_DELETE, entryIndex,
                           SJ("カーソル位置の予定を削除します。よろしいですか？ RET:削除 ESC:中止"));
}
