// The find's field and message on line 25, drawn as the editor's questions are, and the position
// rule that puts the line found on the screen.
#include "planedt/find_prompt.h"

#include <algorithm>
#include <cstring>

#include "machine/sjis.h"
#include "machine/text_console.h"
#include "planedt/list_screen.h"
#include "screen/attributes.h"
#include "screen/edit_field.h"

namespace {

constexpr int FIND_LABEL_X = 2;
constexpr int FIND_FIELD_X = 8;   // the field's opening bracket, after "検索:"

}  // namespace

bool AskFindText(std::string& text) {
  FullScreenWindow();
  SetAttribute(ATTR_NORMAL);
  GotoXY(1, COMMAND_BAR_Y);
  ClearToEndOfLine();
  GotoXY(FIND_LABEL_X, COMMAND_BAR_Y);
  ConsolePrintf("%s", SJ("検索:"));
  char buffer[FIND_TEXT_BYTES + 1] = {};
  std::memcpy(buffer, text.data(), std::min(text.size(), sizeof buffer - 1));
  int16_t cursor = -1;
  KeyCode key = EditField(FIND_FIELD_X, COMMAND_BAR_Y, FIND_TEXT_BYTES, EXIT_ESC | EXIT_RETURN, cursor, buffer);
  CommandBar();
  if (key != KC_RETURN || buffer[0] == '\0') return false;
  text = buffer;
  return true;
}

void ReportNotFound(const std::string& text) {
  SetAttribute(ATTR_NORMAL);
  ConfirmPrompt((SJ("「") + text + SJ("」は見つかりません。")).c_str());
}

ListPosition PositionShowing(const ListPosition& current, int line, int lineCount) {
  int firstShown = EntryIndex(current) - current.cursor;
  if (line >= firstShown && line < firstShown + LIST_ROWS) return {current.block, current.top, line - firstShown};
  int top = lineCount >= LIST_ROWS ? std::min(line, lineCount - LIST_ROWS) : 0;
  return {top / BLOCK_LINES, top % BLOCK_LINES, line - top};
}
