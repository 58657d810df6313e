// Frames: their cells, the window they leave, no scrolling; the message box and what it restores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/headless.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "screen/frame.h"
#include "tests/screen_cells.h"

namespace {

// Draws frames and message boxes on the headless console, then reads single cells, whole rows or a
// full snapshot back to check them. The tests share the console's state: cells, attribute, window,
// cursor and the queue of scripted keys. Setup therefore starts the headless machine before each
// test, and a test must push its keys before it calls anything that waits for one.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }
};

TEST_F(FrameTest, TheMenuFrameHasItsCornersLinesAndBlankInside) {
  GotoXY(1, 25);
  ConsolePrintf("bottom row stays");
  DrawFrame(4, 4, 49, 24, 3);
  EXPECT_EQ(CellAt(4, 4).byte, FRAME_TOP_LEFT);
  for (int col = 5; col <= 48; ++col) EXPECT_EQ(CellAt(col, 4).byte, FRAME_HORIZONTAL);
  EXPECT_EQ(CellAt(49, 4).byte, FRAME_TOP_RIGHT);
  for (int row = 5; row <= 23; ++row) {
    EXPECT_EQ(CellAt(4, row).byte, FRAME_VERTICAL);
    EXPECT_EQ(CellAt(49, row).byte, FRAME_VERTICAL);
    // Columns 5 to 48 lie between the two sides: 48 - 5 + 1 = 44 blanks.
    EXPECT_EQ(ScreenText(row, 5, 48), std::string(44, ' '));
  }
  EXPECT_EQ(CellAt(4, 24).byte, FRAME_BOTTOM_LEFT);
  EXPECT_EQ(CellAt(20, 24).byte, FRAME_HORIZONTAL);
  EXPECT_EQ(CellAt(49, 24).byte, FRAME_BOTTOM_RIGHT);
  EXPECT_EQ(CellAt(4, 4).attr, 3);
  EXPECT_EQ(CellAt(4, 4).kind, CELL_SINGLE);
  EXPECT_EQ(ScreenText(25, 1, 16), "bottom row stays");   // no scroll
  EXPECT_EQ(GetAttribute(), 0x0F);
  int x1, y1, x2, y2;
  GetWindow(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 4);
  EXPECT_EQ(y1, 4);
  EXPECT_EQ(x2, 49);
  EXPECT_EQ(y2, 24);
  // Positions now count from the window's corner at (4, 4), so (2, 2) lands on screen cell 4 + 2 -
  // 1 = 5 both ways, just inside the frame.
  GotoXY(2, 2);
  ConsolePrintf("x");
  EXPECT_EQ(CellAt(5, 5).byte, 'x');
}

TEST_F(FrameTest, FrameBytesAreNeverPairedWithTheTextThatFollows) {
  DrawFrame(1, 1, 10, 3, 2);
  GotoXY(2, 2);
  ConsolePrintf("%s", SJ("予定"));
  EXPECT_EQ(CellAt(1, 2).kind, CELL_SINGLE);
  EXPECT_EQ(CellAt(2, 2).kind, CELL_LEAD);
  EXPECT_EQ(CellAt(3, 2).kind, CELL_TRAIL);
  // Each of the three characters takes three bytes in UTF-8, hence 9.
  EXPECT_EQ(ScreenRowUtf8(2).substr(0, 9), "│予定");
}

TEST_F(FrameTest, AMessageCoversItsBoxAndRestoresTheScreenAfterAKey) {
  SetAttribute(0x20E);
  for (int row = 1; row <= 24; ++row) {
    GotoXY(1, row);
    ConsolePrintf("%-79d", row);
  }
  SetAttribute(0x0F);
  // Every filled row holds its own number, so rows put back in the wrong place would differ from
  // this snapshot.
  ScreenCells before = TakeScreen();
  std::string text = SJ("ひとまとめバッチファイルがありません");   // 36 bytes
  PushKey(CharKey('x'));
  ShowMessage(8, 11, text.c_str());
  ExpectSameScreen(before);
  // The message took the one scripted key and left none behind.
  EXPECT_EQ(KeysLeft(), 0);
}

TEST_F(FrameTest, AMessageBoxIsRedWithTheTextInsideWhileItWaits) {
  std::string text(20, 'm');
  // With no key scripted the wait stops with the box still on the screen.
  EXPECT_THROW(ShowMessage(8, 11, text.c_str()), ScriptExhausted);
  EXPECT_EQ(CellAt(8, 11).byte, FRAME_TOP_LEFT);
  // Twenty characters from column 9 end at 28, which puts the right side at 8 + 20 + 1 = 29.
  EXPECT_EQ(CellAt(29, 11).byte, FRAME_TOP_RIGHT);
  EXPECT_EQ(CellAt(29, 13).byte, FRAME_BOTTOM_RIGHT);
  EXPECT_EQ(CellAt(8, 13).attr, 4);
  EXPECT_EQ(ScreenText(12, 9, 28), text);
  EXPECT_EQ(CellAt(9, 12).attr, 0x0F);
  EXPECT_EQ(CellAt(30, 12).byte, ' ');
}

}  // namespace
