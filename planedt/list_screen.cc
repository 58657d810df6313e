// Drawing the list screen and the bottom-line prompts.
#include "planedt/list_screen.h"

#include <cstdio>

#include "machine/keyboard.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "planedt/date_line.h"
#include "screen/frame.h"

namespace {

int RowTop(int row) { return 5 + 4 * row; }

void WholeScreen() { SetWindow(1, 1, SCREEN_COLUMNS, SCREEN_ROWS); }

// The date frame and the text frame below it are made one outline by two corner glyphs.
void DrawRowFrames(int y) {
  DrawFrame(1, y, 4, y + 2, 3);
  DrawFrame(5, y, 44, y + 2, 3);
  DrawFrame(8, y + 1, 80, y + 3, 3);
  WholeScreen();
  SetDoubleByte(false);
  SetAttribute(3);
  GotoXY(8, y + 2);
  ConsolePrintf("%c", FRAME_TOP_RIGHT);
  GotoXY(43, y + 1);
  ConsolePrintf(" %c", FRAME_BOTTOM_LEFT);
  SetDoubleByte(true);
  SetAttribute(15);
}

}  // namespace

void ListScreen() {
  DrawFrame(1, 1, 80, 4, 3);
  WholeScreen();
  GotoXY(3, 2);
  SetAttribute(15);
  ConsolePrintf("%sversion %s for %s [%s]", SJ("予定編集プログラム "), "6.45", "PC-98x1", "1996/11/22");
  for (int row = 0; row < LIST_ROWS; ++row) DrawRowFrames(RowTop(row));
  CommandBar();
}

void CommandBar() {
  WholeScreen();
  SetAttribute(15);
  GotoXY(1, 25);
  ClearToEndOfLine();
  static const struct { int column; const char* label; } kLabels[] = {
      {3, " a.追加 "}, {13, " e.修正 "}, {23, " c.複写 "}, {33, " d.削除 "}, {43, "s.ソート"}, {53, "o.古移動"}};
  SetAttribute(0x40F);
  for (const auto& label : kLabels) {
    GotoXY(label.column, 25);
    ConsolePrintf("%s", SJ(label.label));
  }
  SetAttribute(15);
}

KeyCode ConfirmPrompt(const char* message) {
  WholeScreen();
  GotoXY(2, 25);
  ClearToEndOfLine();
  ConsolePrintf("%s", message);
  KeyCode key = ReadKey();
  CommandBar();
  return key;
}

void ReportWriteFailure() {
  SetAttribute(15);
  ConfirmPrompt(SJ("ファイルに書き込めませんでした。"));
}

void DrawListRows(const LineWindow& window, int top, int cursor, int currentYear) {
  WholeScreen();
  GotoXY(54, 3);
  SetAttribute(14);
  // Seven digits or more would run past the row's end into the frame below; the text is cut there.
  char count[64];
  std::snprintf(count, sizeof count, "%4d %s", window.lineCount, SJ("個の予定があります。"));
  ConsolePrintf("%.*s", static_cast<int>(SjisCutLength(count, SCREEN_COLUMNS - 53)), count);
  SetAttribute(15);
  for (int row = 0; row < LIST_ROWS; ++row) {
    const ScheduleLine& slot = window.slots[top + row];
    int y = RowTop(row);
    GotoXY(2, y + 1);
    ConsolePrintf("%s", row == cursor ? SJ("●") : "  ");
    DateSpec parsed = ParseDatePart(slot.datePart, currentYear);
    GotoXY(7, y + 1);
    StdoutPrintf("%s", DateLineText(parsed, currentYear, "%4d/").c_str());
    SetAttribute(4);
    ConsolePrintf("%s", parsed.importance == 1 ? SJ("重要") : "    ");
    SetAttribute(15);
    GotoXY(10, y + 2);
    std::string shown = slot.text.substr(0, SjisCutLength(slot.text, TEXT_SHOWN_BYTES));
    StdoutPrintf("%-66s", shown.c_str());
  }
}
