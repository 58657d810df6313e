// The console grid: printing, wrapping and scrolling inside the window, save and restore, the
// double-byte switch and the standard-output path.
#include <gtest/gtest.h>

#include <vector>

#include "machine/headless.h"
#include "machine/sjis.h"
#include "machine/text_console.h"

namespace {

// Prints into the headless console grid and reads single cells or row ranges back. Window, cursor,
// attribute and double-byte switch are console state shared by the printing calls, so each test
// sets what it depends on after SetUp starts a new machine. GotoXY and WhereX count from the
// window's corner, while ScreenText and CellAt use whole-screen positions.
class TextConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }
};

TEST_F(TextConsoleTest, PrintingInAWindowCountsPositionsFromItsCorner) {
  SetWindow(10, 5, 20, 8);
  GotoXY(2, 3);
  SetAttribute(0x20E);
  ConsolePrintf("%s-%d", "ab", 7);
  // Window corner (10,5) and cursor (2,3) give screen column 10+2-1 = 11 and row 5+3-1 = 7.
  // ScreenText takes the row first, CellAt the column first.
  EXPECT_EQ(ScreenText(7, 11, 14), "ab-7");
  EXPECT_EQ(CellAt(11, 7).attr, 0x20E);
  EXPECT_EQ(CellAt(15, 7).attr, 0x0F);
  EXPECT_EQ(WhereX(), 6);
  EXPECT_EQ(WhereY(), 3);
}

TEST_F(TextConsoleTest, TextWrapsAtTheWindowEdgeAndScrollsOnlyTheWindow) {
  SetWindow(1, 1, 80, 25);
  GotoXY(1, 1);
  ConsolePrintf("outside");
  SetWindow(5, 2, 8, 3);
  GotoXY(1, 1);
  ConsolePrintf("abcdefgh");   // fills both rows: the last cell moves the cursor past the bottom
  // The window is four columns by two rows, so the eighth character scrolls "abcd" out, and "efgh"
  // moves up to screen row 2.
  EXPECT_EQ(ScreenText(2, 5, 8), "efgh");
  EXPECT_EQ(ScreenText(3, 5, 8), "    ");
  EXPECT_EQ(ScreenText(1, 1, 7), "outside");
  EXPECT_EQ(ScreenText(2, 1, 4), "    ");
}

TEST_F(TextConsoleTest, PrintingTheLastCellOfATallerWindowDoesNotScroll) {
  SetWindow(1, 1, 4, 3);
  GotoXY(1, 2);
  ConsolePrintf("wxyz");
  // Row 2 of three is full, so the cursor wraps to the start of row 3 and nothing has to scroll.
  EXPECT_EQ(ScreenText(2, 1, 4), "wxyz");
  EXPECT_EQ(WhereY(), 3);
  EXPECT_EQ(WhereX(), 1);
}

TEST_F(TextConsoleTest, ClearWindowAndClearToEndOfLineUseTheCurrentAttribute) {
  GotoXY(1, 1);
  ConsolePrintf("0123456789");
  SetAttribute(0x40F);
  GotoXY(4, 1);
  ClearToEndOfLine();
  EXPECT_EQ(ScreenText(1, 1, 10), "012       ");
  // Clearing runs from the cursor to column 80 and colours the blanks too; column 3, left of the
  // cursor, keeps its old attribute.
  EXPECT_EQ(CellAt(80, 1).attr, 0x40F);
  EXPECT_EQ(CellAt(3, 1).attr, 0x0F);
  SetWindow(2, 2, 3, 3);
  SetAttribute(4);
  ClearWindow();
  EXPECT_EQ(CellAt(3, 3).attr, 4);
  EXPECT_EQ(CellAt(4, 3).attr, 0x0F);
  EXPECT_EQ(WhereX(), 1);
}

TEST_F(TextConsoleTest, DoubleByteCharactersTakeTwoCellsAndNeverSplitOverRows) {
  SetWindow(1, 1, 5, 2);
  GotoXY(1, 1);
  ConsolePrintf("a%s", SJ("日"));
  EXPECT_EQ(CellAt(2, 1).kind, CELL_LEAD);
  EXPECT_EQ(CellAt(3, 1).kind, CELL_TRAIL);
  EXPECT_EQ(CellAt(4, 1).kind, CELL_SINGLE);
  // Next character starts on column 5, the last: it moves to the next row whole.
  GotoXY(5, 1);
  ConsolePrintf("%s", SJ("語"));
  EXPECT_EQ(CellAt(5, 1).byte, ' ');
  EXPECT_EQ(CellAt(1, 2).kind, CELL_LEAD);
  // The length is in UTF-8 bytes: one for "a", three for the kanji and two blanks.
  EXPECT_EQ(ScreenRowUtf8(1).substr(0, 6), "a日  ");
}

TEST_F(TextConsoleTest, WithTheDoubleByteSwitchOffEveryByteIsOneCell) {
  SetDoubleByte(false);
  GotoXY(1, 1);
  // 0x9C and 0x95 are also Shift-JIS lead bytes, so with the switch on they would pair with the
  // byte after them. The kind is kept in each cell, so turning the switch on again leaves these
  // three as they are.
  ConsolePrintf("%c%c%c", 0x9C, 0x95, 0x9D);
  SetDoubleByte(true);
  ConsolePrintf("%s", SJ("漢"));
  EXPECT_EQ(CellAt(1, 1).kind, CELL_SINGLE);
  EXPECT_EQ(CellAt(2, 1).kind, CELL_SINGLE);
  EXPECT_EQ(CellAt(3, 1).kind, CELL_SINGLE);
  EXPECT_EQ(CellAt(4, 1).kind, CELL_LEAD);
  EXPECT_EQ(ScreenRowUtf8(1).substr(0, 12), "┌─┐漢");
}

TEST_F(TextConsoleTest, StandardOutputWritesInTheConsolesOwnAttribute) {
  SetAttribute(4);
  GotoXY(3, 3);
  StdoutPrintf("    ");
  ConsolePrintf("%2d", 7);
  EXPECT_EQ(CellAt(3, 3).attr, CONSOLE_OWN_ATTRIBUTE);
  // Both ways of printing share one cursor: four blanks from column 3 leave it at column 7, where
  // the number starts in attribute 4.
  EXPECT_EQ(CellAt(7, 3).attr, 4);
  EXPECT_EQ(ScreenText(3, 7, 8), " 7");
}

TEST_F(TextConsoleTest, ARestoredRectangleGivesBackCharactersAttributesAndKinds) {
  GotoXY(1, 2);
  SetAttribute(0x20E);
  ConsolePrintf("%s xyz", SJ("予定"));
  std::vector<uint8_t> saved(RectBytes(1, 1, 10, 3));
  SaveRect(1, 1, 10, 3, saved.data());
  std::vector<Cell> before;
  for (int row = 1; row <= 3; ++row)
    for (int col = 1; col <= 10; ++col) before.push_back(CellAt(col, row));
  SetWindow(1, 1, 80, 25);
  SetAttribute(3);
  ClearWindow();
  RestoreRect(1, 1, 10, 3, saved.data());
  size_t i = 0;
  for (int row = 1; row <= 3; ++row)
    for (int col = 1; col <= 10; ++col, ++i) {
      EXPECT_EQ(CellAt(col, row).byte, before[i].byte);
      EXPECT_EQ(CellAt(col, row).kind, before[i].kind);
      EXPECT_EQ(CellAt(col, row).attr, before[i].attr);
    }
  // Column 11 lies just outside the saved rectangle and so keeps the attribute of the clear.
  EXPECT_EQ(CellAt(11, 2).attr, 3);
}

TEST_F(TextConsoleTest, CursorShapeAndTextModeAreStored) {
  SetCursorShape(CURSOR_BLOCK);
  EXPECT_EQ(GetCursorShape(), CURSOR_BLOCK);
  EXPECT_EQ(CurrentTextMode(), 80);
  SetTextMode(3);
  EXPECT_EQ(CurrentTextMode(), 3);
}

}  // namespace
