// The expanded-memory store: page and copy limits, handles, and rectangles kept in a page.
#include <gtest/gtest.h>

#include <vector>

#include "machine/ems.h"
#include "machine/headless.h"
#include "machine/text_console.h"

namespace {

class EmsTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }
};

TEST_F(EmsTest, CopiesUpTo0x3fffBytesFitAPageAndLargerOnesAreRefused) {
  uint16_t handle = 0;
  ASSERT_EQ(EmsAllocate(1, &handle), 0);
  // The copies below name no handle, so the page has to be mapped first.
  EmsMapFirstPage(handle);
  struct Case {
    int columns, rows;
    FrameCopy result;
  } cases[] = {{56, 19, FrameCopy::COPIED}, {80, 51, FrameCopy::COPIED}, {80, 52, FrameCopy::TOO_LONG}};
  for (const Case& c : cases) {
    // A cell takes four bytes: 80 x 51 gives 16320, still within 0x3fff (16383), while 80 x 52
    // gives 16640 and is refused.
    uint16_t n = static_cast<uint16_t>(RectBytes(1, 1, c.columns, c.rows));
    std::vector<uint8_t> data(n + 1, 0x5A);
    EXPECT_EQ(EmsCopyToFrame(n, data.data()), c.result) << c.columns << "x" << c.rows;
    EXPECT_EQ(EmsCopyFromFrame(n, data.data()), c.result);
  }
  EXPECT_EQ(RectBytes(1, 1, 56, 19), 4256);
  EXPECT_EQ(EmsRelease(handle), 0);
}

TEST_F(EmsTest, ReleasingAReleasedHandleIsAnsweredWithAnErrorStatus) {
  uint16_t handle = 0;
  uint16_t free = EmsFreePages();
  ASSERT_EQ(SaveRectToEms(5, 4, 60, 22, &handle), EmsSave::SAVED);
  EXPECT_EQ(EmsFreePages(), free - 1);
  ASSERT_EQ(RestoreRectFromEms(5, 4, 60, 22, handle), EmsRestore::RESTORED);
  // Restoring gives the page and its handle back by itself, so the release below is already the
  // second one.
  EXPECT_EQ(EmsFreePages(), free);
  EXPECT_NE(EmsRelease(handle), 0);
}

TEST_F(EmsTest, ARectangleComesBackFromItsPage) {
  GotoXY(6, 5);
  // The attribute is wider than eight bits, so a cell has to come back with more than its low
  // attribute byte.
  SetAttribute(0x20E);
  ConsolePrintf("saved");
  uint16_t handle = 0;
  ASSERT_EQ(SaveRectToEms(5, 4, 60, 22, &handle), EmsSave::SAVED);
  SetWindow(1, 1, 80, 25);
  // The saved text is wiped from the screen, so what is found afterwards can only come from the
  // page.
  ClearWindow();
  ASSERT_EQ(RestoreRectFromEms(5, 4, 60, 22, handle), EmsRestore::RESTORED);
  // ScreenText takes the row first, while GotoXY and CellAt take the column first; all three mean
  // column 6, row 5.
  EXPECT_EQ(ScreenText(5, 6, 10), "saved");
  EXPECT_EQ(CellAt(6, 5).attr, 0x20E);
}

TEST_F(EmsTest, WithoutFreePagesASaveReportsNoPageAndKeepsNoHandle) {
  // With a single page in the store, even a 10 x 10 rectangle of 400 bytes uses it up.
  SetEmsStore(true, 1);
  uint16_t first = 0, second = 0;
  ASSERT_EQ(SaveRectToEms(1, 1, 10, 10, &first), EmsSave::SAVED);
  EXPECT_EQ(EmsFreePages(), 0);
  EXPECT_EQ(SaveRectToEms(1, 1, 10, 10, &second), EmsSave::NO_PAGE);
  EXPECT_EQ(EmsFreePages(), 0);
  EXPECT_EQ(RestoreRectFromEms(1, 1, 10, 10, first), EmsRestore::RESTORED);
  EXPECT_EQ(EmsFreePages(), 1);
}

TEST_F(EmsTest, ARectangleTooLargeForAPageIsNotReportedAsSaved) {
  uint16_t handle = 0;
  uint16_t free = EmsFreePages();
  // 80 x 52 cells cannot be on this screen, but the size rule alone must refuse it.
  EXPECT_EQ(SaveRectToEms(1, 1, 80, 52, &handle), EmsSave::NO_PAGE);
  EXPECT_EQ(EmsFreePages(), free) << "the page taken for it is given back";
}

TEST_F(EmsTest, WithoutADriverNothingIsPresentOrAllocated) {
  SetEmsStore(false, 8);
  uint16_t handle = 0;
  EXPECT_EQ(EmsPresent(), EmsDriver::NOT_INSTALLED);
  EXPECT_NE(EmsAllocate(1, &handle), 0);
  // NO_PAGE is also the answer for a full store and for a rectangle that is too large, so it does
  // not tell a caller which of these happened.
  EXPECT_EQ(SaveRectToEms(1, 1, 4, 4, &handle), EmsSave::NO_PAGE);
}

}  // namespace
