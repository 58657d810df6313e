// Drawing the list screen and the bottom-line prompts.
#include "planedt/list_screen.h"

#include <cstdio>

#include "machine/keyboard.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "planedt/date_line.h"
#include "schedule_file/temp_rewrite.h"
#include "screen/attributes.h"
#include "screen/frame.h"

namespace {

// The date frame and the text frame below it are made one outline by two corner glyphs.
void DrawRowFrames(int y) {
  // The order matters: the text's frame comes last and overlaps the date's on lines y + 1 and y +
  // 2.
  for (const Rect& frame : RowFramesAt(y).frames) DrawFrame(frame, FRAME_CYAN);
  FullScreenWindow();
  // The corner glyphs are single bytes, so double-byte output is off while they are printed and
  // must be on again for the Japanese text that follows.
  SetDoubleByte(false);
  SetAttribute(FRAME_CYAN);
  // Here the text frame's left edge meets the bottom of the date frame. The second join is at
  // column 44, where the date frame's right edge meets the top of the text frame; for the first
  // row, y = 5, the joins are at 8, 7 and 44, 6.
  GotoXY(8, y + 2);
  ConsolePrintf("%c", FRAME_TOP_RIGHT);
  GotoXY(43, y + 1);
  ConsolePrintf(" %c", FRAME_BOTTOM_LEFT);
  SetDoubleByte(true);
  SetAttribute(ATTR_NORMAL);
}

}  // namespace

void ListScreen() {
  DrawFrame(1, 1, 80, 4, FRAME_CYAN);
  FullScreenWindow();
  GotoXY(3, 2);
  SetAttribute(ATTR_NORMAL);
  ConsolePrintf("%sversion %s for %s [%s]", SJ("予定編集プログラム "), "6.45", "PC-98x1", "1996/11/22");
  for (int row = 0; row < LIST_ROWS; ++row) DrawRowFrames(ListRowTop(row));
  CommandBar();
}

void CommandBar() {
  FullScreenWindow();
  SetAttribute(ATTR_NORMAL);
  GotoXY(1, COMMAND_BAR_Y);
  ClearToEndOfLine();
  SetAttribute(ATTR_KEY_LABEL);
  for (const CommandBarItem& item : COMMAND_BAR_ITEMS) {
    GotoXY(item.x, COMMAND_BAR_Y);
    ConsolePrintf("%s", SJ(item.label));
  }
  SetAttribute(ATTR_NORMAL);
}

KeyCode ConfirmPrompt(const char* message) {
  FullScreenWindow();
  GotoXY(2, 25);
  ClearToEndOfLine();
  // Printed in the attribute the caller has set; CommandBar leaves ATTR_NORMAL behind.
  ConsolePrintf("%s", message);
  KeyCode key = ReadKey();
  CommandBar();
  return key;
}

void ReportRewriteFailure(RewriteResult result) {
  SetAttribute(ATTR_NORMAL);
  // The general message stands for every result not named below.
  const char* message = SJ("ファイルに書き込めませんでした。");
  if (result == RewriteResult::BUSY) message = SJ("予定ファイルは他で使用中です。何も変更していません。");
  if (result == RewriteResult::LOCK_NOT_PLAIN) message = SJ("yotei.lck が通常のファイルではありません。何も変更していません。");
  ConfirmPrompt(message);
}

void ReportListReread() {
  SetAttribute(ATTR_NORMAL);
  ConfirmPrompt(SJ("予定ファイルが他で変更されたので、一覧を読み直しました。"));
}

void DrawListRows(const LineWindow& window, int top, int cursor, int currentYear) {
  FullScreenWindow();
  GotoXY(54, 3);
  SetAttribute(ATTR_STATUS);
  // Seven digits or more would run past the row's end into the frame below; the text is cut there.
  char count[64];
  std::snprintf(count, sizeof count, "%4d %s", window.lineCount, SJ("個の予定があります。"));
  ConsolePrintf("%.*s", static_cast<int>(SjisCutLength(count, SCREEN_COLUMNS - 53)), count);
  SetAttribute(ATTR_NORMAL);
  for (int row = 0; row < LIST_ROWS; ++row) {
    // Nothing checks the index: `top` must lie between 0 and 50, as 50 + 4 is the last of the 55
    // slots.
    const ScheduleLine& slot = window.slots[top + row];
    int y = ListRowTop(row);
    GotoXY(2, y + 1);
    // The rows are not cleared between draws, so two blanks, as wide as the mark, wipe it from the
    // row the cursor left.
    ConsolePrintf("%s", row == cursor ? SJ("●") : "  ");
    DateSpec parsed = ParseDatePart(slot.datePart, currentYear);
    GotoXY(7, y + 1);
    StdoutPrintf("%s", DateLineText(parsed, "%4d/").c_str());
    SetAttribute(ATTR_RED);
    ConsolePrintf("%s", parsed.importance == 1 ? SJ("重要") : "    ");
    SetAttribute(ATTR_NORMAL);
    GotoXY(10, y + 2);
    std::string shown = slot.text.substr(0, SjisCutLength(slot.text, TEXT_SHOWN_BYTES));
    StdoutPrintf("%-66s", shown.c_str());
  }
}
