// Floods: 100 KB pasted into the text fields of both programs, and a schedule of a million lines
// in the editor's list and in the launcher's cache. Nothing overruns its field or its row, and the
// end of the file is reached.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/file_length.h"
#include "launcher/entry_editor.h"
#include "launcher/menu_config.h"
#include "launcher/schedule_cache.h"
#include "launcher/schedule_panel.h"
#include "machine/clock.h"
#include "machine/headless.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "planedt/editor_loop.h"
#include "planedt/entry_form.h"
#include "schedule_file/line_window.h"
#include "planedt/list_screen.h"
#include "tests/launcher/temp_home.h"

namespace {

constexpr int MILLION = 1000000;

// 100 KB as the keyboard hands over pasted text: ASCII and double-byte characters mixed.
std::string PastedText() {
  std::string text;
  while (text.size() < 100 * 1024) text += std::string("ab") + SJ("日本");
  return text;
}

// Every lead byte has its second byte: no character was cut.
bool WholeCharacters(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsSjisLead(static_cast<uint8_t>(text[i]))) continue;
    if (i + 1 >= text.size() || !IsSjisTrail(static_cast<uint8_t>(text[i + 1]))) return false;
    ++i;
  }
  return true;
}

TEST(Flood, APasteOf100KBIntoTheEntryTitleFillsTheFieldAndNoMore) {
  StartHeadless();
  MenuConfig config;
  EntryAt(config, 0, 0).title = "Editor";
  PushBytes(PastedText());
  PushKey(KC_RETURN);
  EXPECT_EQ(EditEntry(config, 0, 0), 1);
  const std::string& title = EntryAt(config, 0, 0).title;
  EXPECT_LE(title.size(), 39u);
  EXPECT_GE(title.size(), 38u) << "the field is filled as far as whole characters go";
  EXPECT_EQ(title.substr(0, 10), std::string("Editorab") + SJ("日"));
  EXPECT_TRUE(WholeCharacters(title));
  EXPECT_EQ(KeysLeft(), 0);
}

TEST(Flood, APasteOf100KBIntoTheEditorsTextFieldFillsTheFieldAndNoMore) {
  StartHeadless();
  SetFakeTime(1997, 3, 10, 9, 0, 0);
  DateSpec values;
  values.year = 1996;
  values.weekday = 1;
  std::string text;
  std::string line;
  // Down to the text field, the paste, then down to the save item and the chooser's first form.
  for (int k = 0; k < 8; ++k) PushKey(KC_DOWN);
  PushBytes(PastedText());
  PushKeys({KC_DOWN, KC_RETURN, KC_RETURN});
  ASSERT_EQ(EntryForm(values, text, line), 1);
  EXPECT_LE(text.size(), static_cast<size_t>(FORM_TEXT_BYTES));
  EXPECT_GE(text.size(), static_cast<size_t>(FORM_TEXT_BYTES) - 1);
  EXPECT_TRUE(WholeCharacters(text));
  EXPECT_EQ(line, "mon," + text + "\n");
}

TEST(Flood, HelpOnAMillionLinesEndsOnTheLastLine) {
  for (int count : {49999, 50004, 50005, 50055, 99999, MILLION}) {
    ListPosition p;
    EXPECT_EQ(MoveListPosition(p, KC_HELP, COMMAND_NONE, ListChange::KEPT, count), 1) << count;
    EXPECT_EQ(EntryIndex(p), count - 1) << count;
    EXPECT_EQ(p.cursor, 4) << count;
    MoveListPosition(p, KC_HOME_CLR, COMMAND_NONE, ListChange::KEPT, count);
    EXPECT_EQ(EntryIndex(p), 0) << count;
  }
}

TEST(Flood, TheCountOfAMillionLinesStaysOnItsRow) {
  StartHeadless();
  ListScreen();
  Cell corner = CellAt(1, 4);
  LineWindow window;
  window.lineCount = MILLION;
  DrawListRows(window, 0, 0, 1997);
  EXPECT_EQ(CellAt(1, 4).byte, corner.byte) << "the count ran over into the frame below";
  EXPECT_EQ(ScreenText(3, 54, 61), "1000000 ");
}

class MillionLines : public ::testing::Test {
 protected:
  // Weekday, month/day and full-date lines in turn; every third line falls on a Monday.
  static void SetUpTestSuite() {
    path = new std::string(dir.File("QX3YOTEI.CFG"));
    std::FILE* file = std::fopen(path->c_str(), "wb");
    for (int k = 0; k < MILLION; ++k) {
      if (k % 3 == 0) std::fprintf(file, "mon@09:00,weekly %d\r\n", k);
      else if (k % 3 == 1) std::fprintf(file, "12/%02d,yearly %d\r\n", k % 28 + 1, k);
      else std::fprintf(file, "%d/%02d/%02d,meeting %d\r\n", 1990 + k % 40, k % 12 + 1, k % 28 + 1, k);
    }
    std::fclose(file);
  }
  static void TearDownTestSuite() { delete path; }

  static TempHome dir;
  static std::string* path;
};

TempHome MillionLines::dir;
std::string* MillionLines::path = nullptr;

TEST_F(MillionLines, TheEditorsWindowCountsEveryLineAndReadsTheLastBlock) {
  LineWindow window;
  ASSERT_TRUE(LoadLineWindow(*path, (MILLION - 5) / 50, window));
  EXPECT_EQ(window.lineCount, MILLION);
  EXPECT_EQ(window.slots[(MILLION - 5) % 50 + 4].text, "weekly 999999");
  EXPECT_EQ(window.slots[49].text, "weekly 999999");
  EXPECT_EQ(window.slots[50].text, "");
}

TEST_F(MillionLines, TheLaunchersCacheHoldsEveryMatchAndThePanelShowsNine) {
  StartHeadless();
  SetFakeTime(2026, 12, 21, 8, 0, 0);   // a Monday
  ASSERT_EQ(BuildScheduleCache(dir.path), 0);
  int32_t length = FileLength(dir.File("QX3YOTEI.TMP"));
  EXPECT_EQ(length % SCHEDULE_RECORD_BYTES, 0);
  // 333,334 weekly lines on three Mondays, and the month/day and full-date lines of the 19 days.
  EXPECT_GT(length / SCHEDULE_RECORD_BYTES, 3 * 333334);
  EXPECT_EQ(DrawSchedulePanel(50, 14, dir.path, ReadDateTime(), 0), 0);
  EXPECT_EQ(ScreenText(15, 51, 62), "weekly 0    ");
  EXPECT_EQ(ScreenText(23, 51, 62), "weekly 24   ");
}

}  // namespace
