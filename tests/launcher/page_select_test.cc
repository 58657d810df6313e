// The page list on the headless console: choosing a page, editing titles, exchanging pages.
#include "launcher/page_select.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "form_screen.h"
#include "launcher/menu_config.h"
#include "launcher/shared_menu_config.h"
#include "machine/headless.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "screen/attributes.h"
#include "tests/launcher/temp_home.h"

namespace {

// Drives the page list with a scripted keyboard and checks its result, the screen cells and the
// configuration file. ShowMenuAt resets the console and keeps a picture of the bare menu, the test
// then queues keys and clicks, and Select runs the list until it returns or the script is used up.
// An expected ScriptExhausted therefore means the list was still waiting, and the checks after it
// look at the list as it stood then. Edits and exchanges are looked up both in config and in the
// file, which must change before the list closes.
constexpr const char* FIRST_START = "[Config]\n\n[Program]\n\n";

class PageSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillSampleMenu(config);
    home.Write("QX3_MENU.CFG", Dos(FIRST_START));
  }
  // The picture in `before` is taken after the menu is drawn and before the list opens, so
  // ExpectSameScreen(before) proves that the list put back what it covered. Keys must be queued
  // after this call and before Select.
  void ShowMenuAt(int page) {
    StartHeadless();
    DrawMainScreen(config, page, 0);
    before = TakeScreen();
  }
  int Select(int current) { return SelectPage(config, 9, 8, current, home.path, dirty, seen); }
  std::string ConfigFile() const { return home.Read("QX3_MENU.CFG"); }
  MenuConfig config;
  TempHome home;
  ScreenCells before;
  bool dirty = false;
  MenuConfigSeen seen;
};

// The list row of page i lies on screen row 9 + i from column 11: number, point, bracketed title.
std::string ListRow(int page) { return ScreenText(9 + page, 11, 53); }
// The field between the brackets is 39 bytes wide: three characters before it and one after make
// the 43 columns 11 to 53 that ListRow reads. A title over 39 bytes must be cut by the test first,
// since 39 - title.size() is unsigned and would wrap.
std::string Row(char number, const std::string& title) {
  return std::string(1, number) + ".[" + title + std::string(39 - title.size(), ' ') + "]";
}

// Every case starts on page 4, so five times up passes 3, 2, 1 and 0 and wraps to 9. A click
// counts by its row: row 11 is page 11 - 9 = 2.
TEST_F(PageSelectTest, DigitsChooseAtOnceAndReturnTakesTheHighlight) {
  struct {
    const char* story;
    std::function<void()> press;
    int result;
  } cases[] = {
      {"3 chooses page 2 without RETURN", [] { PushBytes("3"); }, 2},
      {"0 chooses page 9", [] { PushBytes("0"); }, 9},
      {"1 chooses page 0 after moving the highlight", [] { PushKey(KC_DOWN); PushBytes("1"); }, 0},
      {"RETURN at once keeps the page", [] { PushKey(KC_RETURN); }, 4},
      {"down and RETURN takes the next page", [] { PushKeys({KC_DOWN, KC_RETURN}); }, 5},
      {"ESC forgets the highlight", [] { PushKeys({KC_DOWN, KC_DOWN, KC_ESC}); }, 4},
      {"SPACE forgets the highlight", [] { PushKeys({KC_UP, KC_SPACE}); }, 4},
      {"up from page 0 reaches page 9",
       [] { PushKeys({KC_UP, KC_UP, KC_UP, KC_UP, KC_UP, KC_RETURN}); }, 9},
      {"down from page 9 reaches page 0",
       [] { PushKeys({KC_UP, KC_UP, KC_UP, KC_UP, KC_UP, KC_DOWN, KC_RETURN}); }, 0},
      {"other keys do nothing", [] { PushBytes("xq"); PushKeys({KC_F1, KC_LEFT, KC_RETURN}); }, 4},
      {"a click on a row and RETURN takes it", [] { PushClick(30, 11); PushKey(KC_RETURN); }, 2},
      {"a click on a row's last column", [] { PushClick(53, 9); PushKey(KC_RETURN); }, 0},
      {"a double click chooses at once", [] { PushClick(11, 15); PushPress(11, 15); }, 6},
      {"clicks beside the rows and outside the box are dropped",
       [] {
         // The rows take clicks in columns 11 to 53 and on screen rows 9 to 18. These clicks fall
         // one column or one row outside on each side, then well away from the box, so RETURN
         // still takes page 4.
         PushClick(54, 11);
         PushClick(10, 11);
         PushClick(30, 8);
         PushClick(30, 19);
         PushClick(70, 5);
         PushKey(KC_RETURN);
       },
       4},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.story);
    ShowMenuAt(4);
    c.press();
    EXPECT_EQ(Select(4), c.result);
    // A list that closed before the script's end would leave keys behind. For the digits this also
    // shows that no RETURN was awaited.
    EXPECT_EQ(KeysLeft(), 0);
    ExpectSameScreen(before);
    EXPECT_EQ(ConfigFile(), Dos(FIRST_START)) << "choosing a page writes nothing";
  }
}

// The same two clicks without the idle second would be a double click and choose page 3 (row 12 -
// 9) at once, leaving RETURN unread.
TEST_F(PageSelectTest, TwoClicksASecondApartOnlyHighlight) {
  ShowMenuAt(4);
  PushClick(30, 12);
  PushIdle(1);
  PushClick(30, 12);
  PushKey(KC_RETURN);
  EXPECT_EQ(Select(4), 3);
  EXPECT_EQ(KeysLeft(), 0) << "RETURN was still needed";
}

// The long title is cut to 38 bytes, not 39: byte 38 is the first half of the twentieth character
// and would stand alone, so a blank takes its place. Outside the editor the cut title carries no
// '>' mark.
TEST_F(PageSelectTest, TheListShowsTenNumberedTitlesWithTheCurrentPageHighlighted) {
  std::string longTitle;
  for (int i = 0; i < 22; ++i) longTitle += SJ("頁");   // 44 bytes; byte 39 is a second byte
  config.pageTitles[9] = longTitle;
  ShowMenuAt(2);
  EXPECT_THROW(Select(2), ScriptExhausted);
  EXPECT_EQ(ScreenText(8, 12, 12 + 11), SJ(" ページ選択 "));
  EXPECT_EQ(CellAt(9, 8).attr, 3);
  for (int page = 0; page < 9; ++page) EXPECT_EQ(ListRow(page), Row('1' + page, config.pageTitles[page]));
  EXPECT_EQ(ListRow(9), Row('0', longTitle.substr(0, 38)));
  EXPECT_EQ(CellAt(11, 11).attr, ATTR_CHOSEN);
  EXPECT_EQ(CellAt(20, 11).attr, ATTR_CHOSEN);
  EXPECT_EQ(CellAt(11, 10).attr, ATTR_NORMAL);
}

// Backspace takes two bytes, 46 to 44. The edited row shows bytes 8 to 43 behind '<', and 1 + 36 +
// 2 blanks fill the 39 columns. The first run ends without RETURN and stores nothing, so the
// second starts again from the 46 bytes.
TEST_F(PageSelectTest, OneBackspaceInALongTitleRemovesOneCharacterAndTheOtherTitlesShowTheirMark) {
  std::string longTitle;
  for (int i = 0; i < 23; ++i) longTitle += SJ("題");   // 46 bytes
  config.pageTitles[7] = longTitle;
  config.pageTitles[8] = std::string(45, 't');
  ShowMenuAt(7);
  PushBytes("e");
  PushKey(KC_BS);
  EXPECT_THROW(Select(7), ScriptExhausted);
  EXPECT_EQ(ListRow(8), "9.[" + std::string(38, 't') + ">]") << "a row not being edited";
  EXPECT_EQ(ListRow(7), "8.[<" + longTitle.substr(8, 36) + "  ]") << "the edited row ends at its cursor";
  ShowMenuAt(7);
  PushBytes("e");
  PushKeys({KC_BS, KC_RETURN});
  EXPECT_THROW(Select(7), ScriptExhausted);
  EXPECT_EQ(config.pageTitles[7], longTitle.substr(0, 44));
  EXPECT_EQ(config.pageTitles[8], std::string(45, 't'));
  EXPECT_NE(ConfigFile().find(Dos("MenuTitle[7]=" + longTitle.substr(0, 44) + "\n")), std::string::npos);
}

TEST_F(PageSelectTest, TheClockKeepsRunningWhileTheListWaits) {
  ShowMenuAt(0);
  PushIdle(2);
  PushKey(KC_ESC);
  EXPECT_EQ(Select(0), 0);
  EXPECT_EQ(ScreenText(2, 55, 78), "2026/12/20(sun) 10:00:02");
}

// Down moves the editor from title 3 to title 4, where typing adds at the end. RETURN closes only
// the editor: the list goes on waiting, and the file must already hold the new title.
TEST_F(PageSelectTest, EditedTitlesAreWrittenAtOnceAndTheHighlightFollowsTheEdit) {
  std::string longTitle = std::string(45, 't');
  config.pageTitles[7] = longTitle;
  std::string edited = config.pageTitles[4] + SJ("新");
  ShowMenuAt(3);
  PushBytes("e");
  PushKey(KC_DOWN);
  PushBytes(SJ("新"));
  PushKey(KC_RETURN);
  EXPECT_THROW(Select(3), ScriptExhausted);
  EXPECT_EQ(config.pageTitles[4], edited);
  EXPECT_EQ(config.pageTitles[7], longTitle) << "an untouched long title stays whole";
  std::string file = ConfigFile();
  EXPECT_NE(file.find(Dos("MenuTitle[4]=" + edited + "\n")), std::string::npos);
  EXPECT_NE(file.find(Dos("MenuTitle[7]=" + longTitle + "\n")), std::string::npos);
  EXPECT_EQ(CellAt(9, 8).attr, 3) << "the list is cyan again";
  EXPECT_EQ(CellAt(11, 13).attr, ATTR_CHOSEN) << "the highlight stands on the row last edited";

  ShowMenuAt(3);
  PushBytes("e");
  // The first RETURN ends the editor on title 5 and the second chooses the page highlighted there,
  // so the result is 5 although the list was opened on 3.
  PushKeys({KC_DOWN, KC_DOWN, KC_RETURN, KC_RETURN});
  EXPECT_EQ(Select(3), 5);
  ExpectSameScreen(before);
}

TEST_F(PageSelectTest, TitlesBeingEditedShowInAGreenList) {
  ShowMenuAt(0);
  PushBytes("e");
  EXPECT_THROW(Select(0), ScriptExhausted);
  EXPECT_EQ(CellAt(9, 8).attr, 2);
  EXPECT_EQ(CellAt(11, 9).attr, ATTR_NORMAL) << "no highlight while editing";
}

// The first ESC leaves the editor and drops what was typed, in the title left behind by Down as
// well; the second leaves the list.
TEST_F(PageSelectTest, EscFromTheTitleEditorKeepsTitlesAndWritesNothing) {
  std::string title = config.pageTitles[0];
  ShowMenuAt(0);
  PushBytes("e");
  PushBytes("abc");
  PushKeys({KC_DOWN, KC_BS, KC_ESC, KC_ESC});
  EXPECT_EQ(Select(0), 0);
  EXPECT_EQ(config.pageTitles[0], title);
  EXPECT_EQ(ConfigFile(), Dos(FIRST_START));
  ExpectSameScreen(before);
}

// The first RETURN names page 6 as its own target and ends the move, the second chooses the page.
TEST_F(PageSelectTest, MovingAPageOntoItselfChangesAndWritesNothing) {
  MenuConfig old = config;
  ShowMenuAt(6);
  PushBytes("m");
  PushKeys({KC_RETURN, KC_RETURN});
  EXPECT_EQ(Select(6), 6);
  EXPECT_EQ(config.pageTitles[6], old.pageTitles[6]);
  EXPECT_EQ(ConfigFile(), Dos(FIRST_START));
}

// Pages are shown counted from 1: source 8 reads P:9, and two steps down go over page 9 to page 0,
// shown as P:1 and highlighted on row 9.
TEST_F(PageSelectTest, MoveShowsSourceAndTargetOnTheBottomLine) {
  ShowMenuAt(8);
  PushBytes("m");
  PushKeys({KC_DOWN, KC_DOWN});
  EXPECT_THROW(Select(8), ScriptExhausted);
  std::string status = SJ(" 移動 P:9 -> P:1 ");
  EXPECT_EQ(ScreenText(19, 12, 12 + static_cast<int>(status.size()) - 1), status);
  EXPECT_EQ(CellAt(12, 19).attr, 0x0E);
  EXPECT_EQ(CellAt(11, 9).attr, ATTR_CHOSEN) << "the target row is highlighted";
}

TEST_F(PageSelectTest, MovingPage0ToPage2ExchangesTitlesAndEntriesAndWritesAtOnce) {
  // The flag is set before `old` is copied and marks one entry, so that its way from page 0 to
  // page 2 can be followed.
  EntryAt(config, 0, 3).force25 = 1;
  MenuConfig old = config;
  ShowMenuAt(0);
  PushBytes("m");
  PushKeys({KC_DOWN, KC_DOWN, KC_RETURN});
  EXPECT_THROW(Select(0), ScriptExhausted);
  EXPECT_EQ(config.pageTitles[0], old.pageTitles[2]);
  EXPECT_EQ(config.pageTitles[2], old.pageTitles[0]);
  for (int slot = 0; slot < ENTRIES_PER_PAGE; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(EntryAt(config, 0, slot).title, old.entries[2 * 9 + slot].title);
    EXPECT_EQ(EntryAt(config, 2, slot).title, old.entries[slot].title);
    EXPECT_EQ(EntryAt(config, 2, slot).commandLine, old.entries[slot].commandLine);
    EXPECT_EQ(EntryAt(config, 0, slot).directory, old.entries[2 * 9 + slot].directory);
  }
  EXPECT_EQ(EntryAt(config, 2, 3).force25, 1);
  EXPECT_EQ(EntryAt(config, 0, 3).force25, 0);
  std::string file = ConfigFile();
  EXPECT_NE(file.find(Dos("MenuTitle[0]=" + old.pageTitles[2] + "\n")), std::string::npos);
  // Entries are numbered through all pages, nine to a page: slot 3 of page 2 is 2 * 9 + 3 = 21.
  EXPECT_NE(file.find(Dos("25Line[21]=1\n")), std::string::npos);
  EXPECT_EQ(CellAt(11, 11).attr, ATTR_CHOSEN) << "the highlight stands on page 2";
  EXPECT_EQ(CellAt(9, 8).attr, 3);
}

// The idle seconds are used up by the editor or the move, yet the time drawn with the menu stays.
// ShowMenuAt starts each letter afresh, so the seconds of the first round do not reach the second.
TEST_F(PageSelectTest, TheClockStandsStillWhileTitlesAreEditedOrPagesMoved) {
  for (const char* letter : {"e", "m"}) {
    SCOPED_TRACE(letter);
    ShowMenuAt(0);
    PushBytes(letter);
    PushIdle(3);
    EXPECT_THROW(Select(0), ScriptExhausted);
    EXPECT_EQ(ScreenText(2, 55, 78), "2026/12/20(sun) 10:00:00");
  }
}

}  // namespace
