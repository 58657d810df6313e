// The launcher's fixed screen on the headless console: layout, menu list, clock, help, quit box.
#include "launcher/main_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "launcher/menu_config.h"
#include "machine/headless.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "screen/frame.h"

namespace {

// Checks the launcher's screen code by drawing on a headless console and reading characters and
// attributes back cell by cell. Input is scripted first, then the blocking call under test runs;
// once the script is empty the wait throws ScriptExhausted, which leaves a dialog on the screen
// for inspection. Drawing, input and checks share one console state, so SetUp starts it afresh and
// the tests that loop over scripted cases restart it for each case. Coordinates are 1-based, and
// CellAt takes column then row while ScreenText takes row, first column and last column.
class MainScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless();
  }
  MenuConfig config;
};

// Shift-JIS spends one byte on a half-width character and two on a full-width one, the same as
// their screen columns, so size() of the result doubles as the width on the screen.
std::string Sj(const char* utf8) { return SJ(utf8); }

// After every drawing operation the window is the whole screen and the attribute white.
void ExpectConsoleLeftNormal() {
  int x1, y1, x2, y2;
  GetWindow(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 1);
  EXPECT_EQ(y1, 1);
  EXPECT_EQ(x2, 80);
  EXPECT_EQ(y2, 25);
  EXPECT_EQ(GetAttribute(), 15);
}

TEST_F(MainScreenTest, TitleBarShowsTitleAndTheFourPanelFrames) {
  DrawTitleBar(0);
  EXPECT_EQ(ScreenText(2, 3, 36), "Quix MENU version 3.31 for PC-98x1");
  struct Corner {
    int column, row;
    uint8_t byte;
  };
  // Column 4 is where the page panel and the entry panel meet: at row 15 the page panel ends, but
  // the entry panel runs on to row 24, so (4,15) must be a plain vertical edge and not a corner.
  const Corner corners[] = {
      {1, 1, FRAME_TOP_LEFT},      {80, 3, FRAME_BOTTOM_RIGHT}, {1, 4, FRAME_TOP_LEFT},
      {1, 15, FRAME_BOTTOM_LEFT},  {4, 4, FRAME_TOP_LEFT},      {49, 24, FRAME_BOTTOM_RIGHT},
      {4, 15, FRAME_VERTICAL},     {50, 4, FRAME_TOP_LEFT},     {80, 13, FRAME_BOTTOM_RIGHT},
      {50, 14, FRAME_TOP_LEFT},    {80, 24, FRAME_BOTTOM_RIGHT},
  };
  for (const Corner& c : corners) {
    EXPECT_EQ(CellAt(c.column, c.row).byte, c.byte) << c.column << "," << c.row;
    EXPECT_EQ(CellAt(c.column, c.row).attr, 3) << c.column << "," << c.row;
  }
  EXPECT_EQ(ScreenRow(25), std::string(80, ' ')) << "no hint without the editor";
  ExpectConsoleLeftNormal();
}

TEST_F(MainScreenTest, TitleBarShowsTheEditorHintWhenTheEditorIsThere) {
  DrawTitleBar(1);
  const std::string hint = Sj("F･1 予定編集");
  // The hint is 12 bytes (four half-width and four full-width characters), so it fills columns 3
  // to 14 and column 15 must still be blank.
  EXPECT_EQ(ScreenText(25, 3, 2 + static_cast<int>(hint.size())), hint);
  EXPECT_EQ(CellAt(3, 25).attr, 0x20F);
  EXPECT_EQ(CellAt(2 + static_cast<int>(hint.size()), 25).attr, 0x20F);
  EXPECT_EQ(CellAt(3 + static_cast<int>(hint.size()), 25).byte, ' ');
  ExpectConsoleLeftNormal();
}

TEST_F(MainScreenTest, MenuListShowsPagesTitleAndNineNumberedEntries) {
  config.pageTitles[9] = Sj("ゲーム");
  EntryAt(config, 9, 0).title = "Shogi";
  EntryAt(config, 9, 4).title = Sj("日本語エディタ");
  DrawTitleBar(0);
  // Page and entry count from 0: page 9 is labelled 0 and sits on row 5 + 9 = 14, entry 4 is
  // numbered 5 and sits on row 6 + 2 * 4 = 14.
  DrawMenuList(config, 1, 4, 9, 4);
  const char* labels[] = {"１", "２", "３", "４", "５", "６", "７", "８", "９", "０"};
  for (int page = 0; page < 10; ++page) {
    EXPECT_EQ(ScreenText(5 + page, 2, 3), Sj(labels[page])) << page;
    EXPECT_EQ(CellAt(2, 5 + page).attr, page == 9 ? 0x20E : 15) << page;
  }
  // The page title is padded to 38 columns between two blanks (6 + 32), and an entry to 42 with
  // its number (3 + 14 + 25), so a shorter title overwrites a longer one drawn before.
  EXPECT_EQ(ScreenText(4, 7, 46), " " + (Sj("ゲーム") + std::string(32, ' ')) + " ");
  EXPECT_EQ(ScreenText(6, 6, 47), "1. Shogi" + std::string(34, ' '));
  EXPECT_EQ(ScreenText(14, 6, 47), "5. " + Sj("日本語エディタ") + std::string(25, ' '));
  EXPECT_EQ(ScreenText(22, 6, 47), "9. " + std::string(39, ' ')) << "an empty entry keeps its number";
  for (int column = 6; column <= 47; ++column) {
    EXPECT_EQ(CellAt(column, 14).attr, 0x20E) << "current entry reversed at " << column;
    EXPECT_EQ(CellAt(column, 22).attr, 15) << column;
  }
  EXPECT_EQ(CellAt(48, 14).attr, 15);
  ExpectConsoleLeftNormal();
}

TEST_F(MainScreenTest, LongTitlesAreWrittenInFull) {
  const std::string longPage(41, 'P');
  const std::string longEntry(42, 'E');
  config.pageTitles[0] = longPage;
  EntryAt(config, 0, 1).title = longEntry;
  // The widths are minimums, not limits: 41 and 42 characters exceed the 38 and 39 columns of the
  // fields, and the text runs on to columns 49 and 50, over the panel frames.
  DrawMenuList(config, 1, 4, 0, 0);
  EXPECT_EQ(ScreenText(4, 7, 49), " " + longPage + " ");
  EXPECT_EQ(ScreenText(8, 6, 50), "2. " + longEntry);
}

TEST_F(MainScreenTest, ClockShowsDateWeekdayAndTime) {
  SetFakeTime(1997, 11, 30, 9, 5, 7);
  DrawClock(55, 2);
  EXPECT_EQ(ScreenText(2, 55, 78), "1997/11/30(sun) 09:05:07");
  ExpectConsoleLeftNormal();
}

TEST_F(MainScreenTest, HelpListsTheKeysInAGreenFrameUntilAKey) {
  DrawTitleBar(0);
  // No key is queued, so the wait throws before help can clean up and its text can still be read
  // below.
  EXPECT_THROW(ShowHelp(), ScriptExhausted) << "help waits for a key";
  EXPECT_EQ(ScreenText(4, 7, 47), " Quix MENU version 3.31 Help [1997/11/30]");
  EXPECT_EQ(CellAt(4, 4).attr, 2);
  EXPECT_EQ(ScreenText(5, 6, 26), Sj("[ESC]    確認して終了"));
  EXPECT_EQ(ScreenText(20, 6, 24), Sj("[HOMECLR]現在の月へ"));
  EXPECT_EQ(ScreenText(23, 6, 29), Sj("何かキーを押して下さい。"));
}

TEST_F(MainScreenTest, HelpClosesOnAnyKeyAndGivesTheFrameItsCyanBack) {
  DrawTitleBar(0);
  PushIdle(3);
  PushKey('x');
  ShowHelp();
  // Help takes the closing key itself; left in the queue, it would reach the menu as a command.
  EXPECT_EQ(KeysLeft(), 0);
  EXPECT_EQ(CellAt(4, 4).attr, 3);
  EXPECT_EQ(ScreenText(5, 5, 48), std::string(44, ' '));
  // The headless clock starts at 10:00:00 and three idle steps bring it to 10:00:03, so the wait
  // loop has to redraw the clock.
  EXPECT_EQ(ScreenText(2, 55, 78), "2026/12/20(sun) 10:00:03") << "the clock ran while help waited";
  ExpectConsoleLeftNormal();
}

// The key lists do not own their elements. They stay valid because the table is brace-initialised
// in place, which keeps the lists alive as long as the array.
struct QuitCase {
  const char* story;
  std::initializer_list<KeyCode> keys;
  int result;
};

TEST_F(MainScreenTest, QuitQuestionAnswers) {
  const QuitCase cases[] = {
      {"Return at once quits", {KC_RETURN}, 0},
      {"left then Return quits", {KC_LEFT, KC_RETURN}, 0},
      {"right then Return stays", {KC_RIGHT, KC_RETURN}, 1},
      {"ESC stays", {KC_ESC}, 1},
      {"right, left, Return quits", {KC_RIGHT, KC_LEFT, KC_RETURN}, 0},
      {"y quits", {'y'}, 0},
      {"Y quits even after right", {KC_RIGHT, 'Y'}, 0},
      {"n stays", {'n'}, 1},
      {"other keys are ignored", {'x', KC_UP, KC_RETURN}, 0},
  };
  for (const QuitCase& c : cases) {
    StartHeadless();
    PushKeys(c.keys);
    // 0 means quit and 1 means stay. A script without a final answer would throw here instead of
    // returning.
    EXPECT_EQ(ConfirmQuit(), c.result) << c.story;
    EXPECT_EQ(KeysLeft(), 0) << c.story;
  }
}

TEST_F(MainScreenTest, AClickOnAChoiceOfTheQuitQuestionTakesIt) {
  struct Case {
    const char* story;
    std::function<void()> press;
    int result;
  };
  // The answer line starts at column 22: six columns of quit (22 to 27), a gap of two, six columns
  // of stay (30 to 35). Where a click must do nothing, a Return follows; it gives 0 only if the
  // choice is still on quit.
  const Case cases[] = {
      {"first cell of quit", [] { PushPress(22, 13); }, 0},
      {"last cell of quit after choosing stay", [] { PushKey(KC_RIGHT); PushPress(27, 13); }, 0},
      {"first cell of stay", [] { PushPress(30, 13); }, 1},
      {"last cell of stay", [] { PushPress(35, 13); }, 1},
      {"the gap, the frame, the question and outside change nothing",
       [] {
         PushClick(28, 13);
         PushClick(20, 13);
         PushClick(25, 12);
         PushClick(60, 20);
         PushKey(KC_RETURN);
       },
       0},
      {"a right click on stay is no click", [] { PushMouse(MouseEvent{MOUSE_RIGHT, true, 30, 13}); PushKey(KC_RETURN); }, 0},
  };
  for (const Case& c : cases) {
    StartHeadless();
    c.press();
    EXPECT_EQ(ConfirmQuit(), c.result) << c.story;
    EXPECT_EQ(KeysLeft(), 0) << c.story;
  }
}

TEST_F(MainScreenTest, QuitQuestionStartsOnQuitAndPutsTheScreenBack) {
  DrawTitleBar(1);
  DrawMenuList(config, 1, 4, 0, 0);
  std::string before[25];
  for (int row = 1; row <= 25; ++row) before[row - 1] = ScreenRow(row);
  // This first run only shows the box; the throw skips the restoring, so the second run below
  // needs a new console.
  EXPECT_THROW(ConfirmQuit(), ScriptExhausted);
  EXPECT_EQ(ScreenText(12, 22, 35), Sj("終了しますか？"));
  EXPECT_EQ(ScreenText(13, 22, 35), Sj("Y:終了  N:中止"));
  EXPECT_EQ(CellAt(22, 13).attr, 0x20E);
  EXPECT_EQ(CellAt(28, 13).attr, 15);

  StartHeadless();
  DrawTitleBar(1);
  DrawMenuList(config, 1, 4, 0, 0);
  PushIdle(2);
  PushKey(KC_ESC);
  EXPECT_EQ(ConfirmQuit(), 1);
  // Row 2 is left out because the clock is drawn there during the wait. Only characters are
  // compared, not attributes.
  for (int row = 3; row <= 25; ++row) EXPECT_EQ(ScreenRow(row), before[row - 1]) << row;
  EXPECT_EQ(ScreenText(2, 55, 78), "2026/12/20(sun) 10:00:02") << "the clock ran while the box waited";
  ExpectConsoleLeftNormal();
}

struct MessageCase {
  MenuMessage message;
  int column;
  const char* text;
};

TEST_F(MainScreenTest, LaunchMessagesShowInARedBoxUntilAKey) {
  // The box is centred on the entry panel, columns 4 to 49, so its left edge is 26 minus half the
  // text width: 18 bytes give 17, 36 give 8 and 30 give 11.
  const MessageCase cases[] = {
      {MenuMessage::NOT_REGISTERED, 17, "登録されていません"},
      {MenuMessage::NO_BATCH_FILE, 8, "ひとまとめバッチファイルがありません"},
      {MenuMessage::BATCH_NOT_WRITTEN, 11, "バッチファイルが作成できません"},
  };
  for (const MessageCase& c : cases) {
    StartHeadless();
    EXPECT_THROW(ShowMenuMessage(c.message), ScriptExhausted) << c.column;
    const std::string text = Sj(c.text);
    EXPECT_EQ(CellAt(c.column, 11).byte, FRAME_TOP_LEFT) << c.column;
    EXPECT_EQ(CellAt(c.column, 11).attr, 4) << c.column;
    EXPECT_EQ(ScreenText(12, c.column + 1, c.column + static_cast<int>(text.size())), text) << c.column;
  }
}

}  // namespace
