// The entry editor form on the headless console: fields, the force-25 choice, RETURN and ESC.
#include "launcher/entry_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "form_screen.h"
#include "launcher/menu_config.h"
#include "machine/headless.h"
#include "tests/terminal_input.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "screen/attributes.h"

namespace {

// Drives the entry form with scripted keys, pastes and clicks, and checks the return value, the
// stored entry and the cells on screen. The script is queued before EditEntry is called, because
// the call runs until RETURN or ESC. RETURN gives 1 and stores all rows, while ESC gives 0 and
// stores nothing. A script with neither ends in ScriptExhausted with the form still drawn, which
// is how the tests look at it while it waits. A test that goes on after that starts the console
// afresh.
constexpr int PAGE = 2;
constexpr int SLOT = 4;

// Screen positions of the form opened at (5, 8): labels at column 7, fields at column 21.
constexpr int TITLE_ROW = 9;
constexpr int DIRECTORY_ROW = 10;
// Row 11, between the directory and the choice, holds the command line. The frame lies on rows 8
// and 13.
constexpr int CHOICE_ROW = 12;

class EntryEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless();
    FillSampleMenu(config);
    DrawMainScreen(config, PAGE, SLOT);
    // Taken with the main screen drawn and no form open, so a test can check that closing the form
    // restores every cell.
    before = TakeScreen();
  }
  // A reference into config, so a test can change the entry before the form opens and read the
  // stored result afterwards. The old state has to be copied first.
  MenuEntry& Entry() { return EntryAt(config, PAGE, SLOT); }
  MenuConfig config;
  ScreenCells before;
};

std::string FieldOnScreen(int row) { return ScreenText(row, 21, 61); }
// Builds the 41 columns that FieldOnScreen reads: two brackets around 39 columns of text and
// blanks. The text must not exceed 39 bytes, or the unsigned count of blanks wraps round.
std::string Field(const std::string& text) { return "[" + text + std::string(39 - text.size(), ' ') + "]"; }

TEST_F(EntryEditorTest, ReturnAtOnceReportsAChangeAndKeepsTheEntry) {
  Entry().force25 = 1;
  MenuEntry old = Entry();
  PushKey(KC_RETURN);
  // The result is 1 although nothing differs: it tells that the form was accepted, not that a
  // value changed.
  EXPECT_EQ(EditEntry(config, PAGE, SLOT), 1);
  EXPECT_TRUE(SameEntry(Entry(), old));
  ExpectSameScreen(before);
}

TEST_F(EntryEditorTest, EscAfterTypingInEveryRowKeepsTheEntry) {
  MenuEntry old = Entry();
  PushBytes("abc");
  PushKey(KC_DOWN);
  PushKeys({KC_BS, KC_BS, KC_DOWN});
  PushBytes(SJ("変更"));
  // By now the title, directory, command line and choice have all been touched, so ESC has to drop
  // a change in each row.
  PushKeys({KC_DOWN, KC_RIGHT, KC_ESC});
  EXPECT_EQ(EditEntry(config, PAGE, SLOT), 0);
  EXPECT_TRUE(SameEntry(Entry(), old));
  ExpectSameScreen(before);
}

TEST_F(EntryEditorTest, AnEmptySlotShowsEmptyFieldsAndNoAndBecomesAnEntry) {
  Entry() = MenuEntry{};
  EXPECT_THROW(EditEntry(config, PAGE, SLOT), ScriptExhausted);   // look at the form while it waits
  EXPECT_EQ(ScreenText(TITLE_ROW, 7, 20), SJ("タ  イ  ト  ル"));
  EXPECT_EQ(CellAt(7, TITLE_ROW).attr, ATTR_CHOSEN);
  EXPECT_EQ(CellAt(7, DIRECTORY_ROW).attr, ATTR_NORMAL);
  for (int row = TITLE_ROW; row <= 11; ++row) EXPECT_EQ(FieldOnScreen(row), Field(""));
  EXPECT_EQ(ScreenText(CHOICE_ROW, 22, 27), "NO YES");
  // NO fills columns 22 and 23 and YES columns 25 to 27, so one cell of each word tells which is
  // chosen.
  EXPECT_EQ(CellAt(22, CHOICE_ROW).attr, ATTR_CHOSEN);
  EXPECT_EQ(CellAt(25, CHOICE_ROW).attr, ATTR_NORMAL);

  StartHeadless();
  DrawMainScreen(config, PAGE, SLOT);
  PushBytes(SJ("日本"));
  PushKey(KC_RETURN);
  EXPECT_EQ(EditEntry(config, PAGE, SLOT), 1);
  EXPECT_TRUE(SameEntry(Entry(), MenuEntry{SJ("日本"), "", "", 0}));
}

TEST_F(EntryEditorTest, UpFromTheTitleReachesTheChoiceWhereRightMeansYes) {
  // UP from the first row wraps round to the last, the choice row.
  PushKeys({KC_UP, KC_RIGHT});
  EXPECT_THROW(EditEntry(config, PAGE, SLOT), ScriptExhausted);
  EXPECT_EQ(ScreenText(CHOICE_ROW, 22, 27), "NO YES");
  EXPECT_EQ(CellAt(22, CHOICE_ROW).attr, ATTR_NORMAL);
  // Column 24 is the blank between the two words and stays plain whichever is chosen.
  EXPECT_EQ(CellAt(24, CHOICE_ROW).attr, ATTR_NORMAL);
  EXPECT_EQ(CellAt(25, CHOICE_ROW).attr, ATTR_CHOSEN);
  EXPECT_EQ(CellAt(7, CHOICE_ROW).attr, ATTR_CHOSEN);
  EXPECT_EQ(CellAt(7, TITLE_ROW).attr, ATTR_NORMAL);

  StartHeadless();
  DrawMainScreen(config, PAGE, SLOT);
  PushKeys({KC_UP, KC_RIGHT, KC_RETURN});
  EXPECT_EQ(EditEntry(config, PAGE, SLOT), 1);
  EXPECT_EQ(Entry().force25, 1);
}

TEST_F(EntryEditorTest, DownFromTheChoiceRowComesBackToTheTitle) {
  std::string title = Entry().title;
  // UP wraps to the choice, LEFT keeps NO, and DOWN wraps back to the title, where the x lands at
  // the end of the text.
  PushKeys({KC_UP, KC_LEFT, KC_DOWN});
  PushBytes("x");
  PushKey(KC_RETURN);
  EXPECT_EQ(EditEntry(config, PAGE, SLOT), 1);
  EXPECT_EQ(Entry().title, title + "x");
  EXPECT_EQ(Entry().force25, 0);
}

TEST_F(EntryEditorTest, EachFieldIsEnteredAgainWhereItsCursorWasLeft) {
  Entry().directory = "ABCD";
  // Two steps left from the end of ABCD put the cursor between B and C. Leaving the row and coming
  // back must not move it, so the X gives ABXCD.
  PushKeys({KC_DOWN, KC_LEFT, KC_LEFT, KC_DOWN, KC_UP});
  PushBytes("X");
  PushKey(KC_RETURN);
  EXPECT_EQ(EditEntry(config, PAGE, SLOT), 1);
  EXPECT_EQ(Entry().directory, "ABXCD");
}

TEST_F(EntryEditorTest, ReturnInTheTitleAcceptsTheOtherRowsAsTheyStand) {
  PushKeys({KC_DOWN, KC_DOWN});
  PushBytes(" -x");
  PushKeys({KC_UP, KC_UP, KC_RETURN});
  // Copied before the form runs, since accepting it overwrites the entry.
  std::string command = Entry().commandLine;
  EXPECT_EQ(EditEntry(config, PAGE, SLOT), 1);
  EXPECT_EQ(Entry().commandLine, command + " -x");
}

TEST_F(EntryEditorTest, ATextLongerThanItsFieldIsEditedWholeAndGoesBackAsTheUserLeftIt) {
  std::string longTitle;
  for (int i = 0; i < 25; ++i) longTitle += SJ("日");   // 50 bytes; byte 39 is a second byte
  std::string longCommand = std::string(45, 'c');
  Entry().title = longTitle;
  Entry().commandLine = longCommand;
  EXPECT_THROW(EditEntry(config, PAGE, SLOT), ScriptExhausted);
  // The title is being edited at its end; the command line waits, shown from its start.
  EXPECT_EQ(FieldOnScreen(TITLE_ROW), "[<" + longTitle.substr(14) + "  ]");
  // The mark > takes one of the 39 columns, leaving 38 for the 45 bytes. In the title, < with 36
  // bytes and two blanks also makes 39; the text starts at byte 14, an even offset, so no two-byte
  // character is split.
  EXPECT_EQ(FieldOnScreen(11), "[" + std::string(38, 'c') + ">]");

  // Each case queues its own keys. One KC_BS in the title removes a whole two-byte character, so
  // 50 bytes become 48, while in the command line it removes one byte, from 45 to 44. KC_LEFT with
  // true jumps to the start of the field.
  struct {
    const char* story;
    void (*press)();
    std::string title;
    std::string command;
  } cases[] = {
      {"accepted untouched", [] { PushKey(KC_RETURN); }, longTitle, longCommand},
      {"typed and taken back", [] { PushBytes("z"); PushKeys({KC_BS, KC_RETURN}); }, longTitle, longCommand},
      {"one character removed from the title's end", [] { PushKeys({KC_BS, KC_RETURN}); },
       longTitle.substr(0, 48), longCommand},
      {"one character removed from the command line's end",
       [] { PushKeys({KC_DOWN, KC_DOWN, KC_BS, KC_RETURN}); }, longTitle, std::string(44, 'c')},
      {"typed at the command line's start, its end kept",
       [] { PushKeys({KC_DOWN, KC_DOWN}); PushKey(KC_LEFT, true); PushBytes("x"); PushKey(KC_RETURN); },
       longTitle, "x" + longCommand},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.story);
    StartHeadless();
    // Set again in each round, because the round before has stored its edited texts.
    Entry().title = longTitle;
    Entry().commandLine = longCommand;
    c.press();
    EXPECT_EQ(EditEntry(config, PAGE, SLOT), 1);
    EXPECT_EQ(Entry().title, c.title);
    EXPECT_EQ(Entry().commandLine, c.command);
  }
}

TEST_F(EntryEditorTest, TypingLengthensALongTextOnlyUpToTheLongestLineOfTheFile) {
  // "Directory[89]=" and the directory make the file's longest line.
  struct {
    const char* story;
    size_t length;
    std::string stored;
  } cases[] = {
      {"one byte below the limit takes one more", DIRECTORY_BYTES - 1, std::string(DIRECTORY_BYTES - 1, 'd') + "x"},
      {"at the limit typing is refused", DIRECTORY_BYTES, std::string(DIRECTORY_BYTES, 'd')},
      {"over the limit a deletion still works", DIRECTORY_BYTES + 5, std::string(DIRECTORY_BYTES + 4, 'd')},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.story);
    StartHeadless();
    Entry().directory = std::string(c.length, 'd');
    PushKey(KC_DOWN);
    // The deletion takes the text from 5 bytes over the limit to 4 over, so it is still too long
    // and both letters typed next are refused.
    if (c.length > static_cast<size_t>(DIRECTORY_BYTES)) PushKey(KC_BS);
    // One byte below the limit, the x fills the last place and the y is refused; at the limit both
    // are.
    PushBytes("xy");
    PushKey(KC_RETURN);
    EXPECT_EQ(EditEntry(config, PAGE, SLOT), 1);
    EXPECT_EQ(Entry().directory, c.stored);
  }
}

TEST_F(EntryEditorTest, APasteIntoTheTitleIsTypedThereWithItsLineEndAsABlank) {
  Entry() = MenuEntry{};
  // The terminal's bracketed paste marks enclose the text. Inside them the carriage return must
  // not accept the form, and 1q is plain text.
  PushTerminalInput("\x1b[200~abc\r1q\x1b[201~");
  PushKey(KC_RETURN);
  EXPECT_EQ(EditEntry(config, PAGE, SLOT), 1);
  EXPECT_TRUE(SameEntry(Entry(), MenuEntry{"abc 1q", "", "", false}));
  EXPECT_EQ(KeysLeft(), 0);
}

}  // namespace

namespace {

TEST_F(EntryEditorTest, AClickOnARowMovesThereAndClicksOutsideTheRowsDoNothing) {
  MenuEntry old = Entry();
  // The click chooses the row, not a place in its text: the X lands at the end of the directory,
  // not at column 30.
  PushClick(30, DIRECTORY_ROW);
  PushBytes("X");
  // Column 8 lies on the label, which counts as part of the row just as the field does.
  PushClick(8, CHOICE_ROW);
  PushKey(KC_RIGHT);
  // Still inside the box, so this click moves back to the title. The clicks and the wheel turn
  // that follow must leave it there, which the Y at the title's end proves.
  PushClick(62, TITLE_ROW);        // the last column inside the box
  PushClick(5, DIRECTORY_ROW);     // the frame
  PushClick(30, 8);                // the top line of the frame
  PushClick(30, 13);               // the bottom line
  PushClick(70, DIRECTORY_ROW);    // outside the box
  PushWheel(MOUSE_WHEEL_DOWN, 30, DIRECTORY_ROW);
  PushBytes("Y");
  PushKey(KC_RETURN);
  EXPECT_EQ(EditEntry(config, PAGE, SLOT), 1);
  EXPECT_EQ(Entry().title, old.title + "Y");
  EXPECT_EQ(Entry().directory, old.directory + "X");
  EXPECT_EQ(Entry().commandLine, old.commandLine);
  EXPECT_EQ(Entry().force25, 1);
  // Every click and wheel turn has been consumed, including those without effect, so none is left
  // for the screen behind the form.
  EXPECT_EQ(KeysLeft(), 0);
  ExpectSameScreen(before);
}

}  // namespace
