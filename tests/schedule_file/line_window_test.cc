// The editor's window read through the index of line starts: every block the same as a full read of
// the file gives, long lines whole, and the index taken anew by a load.
#include "schedule_file/line_window.h"

#include <gtest/gtest.h>

#include "machine/dos_text.h"
#include "tests/temp_dir.h"

namespace {

// Lines of several lengths and line ends, the last one without a line end.
std::string MixedFile(int lines) {
  std::string bytes;
  for (int k = 0; k < lines; ++k) {
    bytes += k % 7 == 0 ? "mon," + std::string(150 + k, 'L') : "tue,line" + std::to_string(k);
    if (k % 11 == 0) bytes += "x";   // no comma: the line end joins the date part
    if (k + 1 < lines) bytes += k % 3 == 0 ? "\n" : "\r\n";
  }
  return bytes;
}

// The editor counts the lines the other readers read: a Ctrl-Z ends the text wherever it stands.
TEST(LineWindow, TheEndOfFileMarkEndsTheListWhereverItStands) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, "2027/01/04@10:05,before Z\r\n\x1A" "2027/01/04@10:06,after Z\r\n");
  LineWindow window;
  ASSERT_TRUE(LoadLineWindow(path, 0, window));
  EXPECT_EQ(window.lineCount, 1);
  EXPECT_EQ(window.slots[0].text, "before Z");
  EXPECT_EQ(window.slots[1].text, "");
}

TEST(LineWindow, EveryBlockReadThroughTheIndexIsTheBlockOfTheFilesLines) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, MixedFile(237));
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadAllPieces(path, WHOLE_LINE, lines));
  LineWindow window;
  ASSERT_TRUE(LoadLineWindow(path, 0, window));
  ASSERT_EQ(window.lineCount, 237);
  for (int block : {3, 0, 4, 1, 2, 5, 9}) {
    ASSERT_TRUE(MoveLineWindow(path, block, window));
    EXPECT_EQ(window.lineCount, 237);
    for (int slot = 0; slot < WINDOW_SLOTS; ++slot) {
      size_t line = static_cast<size_t>(block * BLOCK_LINES + slot);
      ScheduleLine expected = line < lines.size() ? SplitScheduleLine(lines[line]) : ScheduleLine{};
      EXPECT_EQ(window.slots[slot].datePart, expected.datePart) << block << " " << slot;
      EXPECT_EQ(window.slots[slot].text, expected.text) << block << " " << slot;
    }
  }
}

TEST(LineWindow, AFileEndedByADosEndOfFileMarkIsReadWithoutIt) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, MixedFile(120) + "\x1A");
  LineWindow window;
  ASSERT_TRUE(LoadLineWindow(path, 2, window));
  EXPECT_EQ(window.lineCount, 120);
  EXPECT_EQ(window.slots[19].text, std::string(150 + 119, 'L'));
  EXPECT_EQ(window.slots[20].text, "");
}

TEST(LineWindow, ALoadTakesTheIndexAnewAndAMissingFileGivesAnEmptyWindow) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, MixedFile(60));
  LineWindow window;
  ASSERT_TRUE(LoadLineWindow(path, 1, window));
  EXPECT_EQ(window.slots[0].text, "line50");
  WriteBytes(path, "mon," + std::string(500, 'q') + "\r\n" + MixedFile(60));
  ASSERT_TRUE(LoadLineWindow(path, 1, window));
  EXPECT_EQ(window.lineCount, 61);
  EXPECT_EQ(window.slots[1].text, "line50");
  EXPECT_FALSE(LoadLineWindow(dir.File("missing"), 0, window));
  EXPECT_EQ(window.lineCount, 0);
  EXPECT_EQ(window.slots[0].text, "");
  EXPECT_FALSE(MoveLineWindow(dir.File("missing"), 0, window));
  EXPECT_EQ(window.slots[0].text, "");
}

}  // namespace
