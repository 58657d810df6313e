// The editor's list screen: title box, five framed entry rows, the count and the command bar on
// line 25, and the one-key question asked there.
#pragma once
#include "machine/key_code.h"
#include "schedule_file/line_window.h"
#include "schedule_file/rewrite_result.h"
#include "screen/rect.h"

constexpr int LIST_ROWS = 5;

// The screen line list row `row` (0-4) starts on; its frames take that line and the three below:
// the date's box, the box the date and the mark stand in, and the text's box under them.
constexpr int ListRowTop(int row) { return 5 + 4 * row; }
constexpr int LIST_ROW_FRAMES = 3;
struct ListRowFrames {
  Rect frames[LIST_ROW_FRAMES];
};
constexpr ListRowFrames RowFramesAt(int y) { return {{{1, y, 4, y + 2}, {5, y, 44, y + 2}, {8, y + 1, 80, y + 3}}}; }

// The items of the command bar on line 25: where each starts, its label, and the key it stands for.
constexpr int COMMAND_BAR_Y = 25;
struct CommandBarItem {
  int x;
  const char* label;
  char key;
};
constexpr CommandBarItem COMMAND_BAR_ITEMS[] = {{3, " a.追加 ", 'a'},  {13, " e.修正 ", 'e'}, {23, " c.複写 ", 'c'},
                                                {33, " d.削除 ", 'd'}, {43, "s.ソート", 's'}, {53, "o.古移動", 'o'}};

// The bytes of a text shown on a row; longer texts are cut there, never in a character.
constexpr size_t TEXT_SHOWN_BYTES = 70;

// Title box, the frames of the five rows with their joins, and the command bar.
void ListScreen();
// Line 25: the six commands.
void CommandBar();
// Asks with `message` on line 25, puts the command bar back and returns the key pressed.
KeyCode ConfirmPrompt(const char* message);
// Tells on line 25 why a rewrite changed nothing (the file could not be written, or another
// editor was using it), until a key is pressed.
void ReportRewriteFailure(RewriteResult result);
// Tells on line 25 that the file had changed since the list was read and the list is new, until
// a key is pressed.
void ReportListReread();

// The count and the five rows from slot `top`, the mark on row `cursor`.
void DrawListRows(const LineWindow& window, int top, int cursor, int currentYear);
