// The entry form as the user drives it: values changed with the arrow keys, the text typed, the
// chooser of the allowed line forms, the refusal prompts and leaving without saving.
#include "planedt/entry_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "machine/headless.h"
#include "machine/sjis.h"
#include "machine/text_console.h"

namespace {

// Drives EntryForm as a user would: keys, typed bytes and clicks are queued first, then the form
// runs and takes them from the queue. A script that leads out of the form is judged by the return
// value, 1 with the finished line in `line` or 0 with `line` left alone. A script that stops short
// ends in ScriptExhausted, and the screen is read as it stood. Each run starts on the year item,
// and changes from a run that ran out of keys are not in `values` for the next one, so one test
// can run the form several times.
constexpr int kNow = 1997;

class EntryFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless();
    SetFakeTime(kNow, 3, 10, 9, 0, 0);
    // Only the year's number is set, not yearSet: the form must open on the unset year and still
    // offer 1997, the fake clock's year, as the next value.
    values.year = kNow - 1;
  }
  void Repeat(KeyCode key, int times) {
    for (int k = 0; k < times; ++k) PushKey(key);
  }
  // Year 1997, month 03, day 05, start 10:00, and the text; the highlight ends on "save".
  void EnterMeeting() {
    PushKeys({KC_RIGHT, KC_DOWN});
    Repeat(KC_RIGHT, 3);
    PushKey(KC_DOWN);
    Repeat(KC_RIGHT, 5);
    // The first step down leaves the day for the weekday, the second leaves the weekday unset and
    // reaches the start hour.
    PushKeys({KC_DOWN, KC_DOWN});
    // The first step from the unset hour gives 00, so 10 o'clock takes eleven.
    Repeat(KC_RIGHT, 11);
    // One step gives minute 00; the three steps down pass the end hour and end minute, both left
    // unset, and reach the text.
    PushKeys({KC_DOWN, KC_RIGHT, KC_DOWN, KC_DOWN, KC_DOWN});
    PushBytes(SJ("会議"));
    PushKey(KC_DOWN);
  }
  // Runs the form until the script has no key left, so the screen can be read where it waits.
  void RunUntilKeysRunOut() { EXPECT_THROW(EntryForm(values, text, line), ScriptExhausted); }

  DateSpec values;
  std::string text;
  // A marker no saved line can equal: it shows that leaving without saving writes nothing here.
  std::string line = "untouched";
};

TEST_F(EntryFormTest, ANewEntryOpensWithEveryValueUnset) {
  RunUntilKeysRunOut();
  EXPECT_EQ(ScreenText(20, 3, 34), "----/--/-- (---) --:-- " + std::string(SJ("～")) + " --:-- ");
  EXPECT_EQ(ScreenText(6, 15, 28), "     ---- 1997");
  // The year has three slots of four cells, at columns 15, 20 and 25; the current value stands in
  // the middle one, here the unset year.
  EXPECT_EQ(CellAt(15 + 5, 6).attr, 0x20E);
  EXPECT_EQ(CellAt(3, 6).attr, 0x20E);   // the year's label is the current item
  EXPECT_EQ(ScreenRowUtf8(25), std::string(80, ' '));
}

TEST_F(EntryFormTest, In1997AMeetingWithAStartTimeIsOfferedFormsZeroOneThreeFourAndStartsOnOne) {
  EnterMeeting();
  PushKey(KC_RETURN);
  RunUntilKeysRunOut();
  // Form n stands on row 6 + n. The tests tell its state by the attribute: 0x20E for the
  // highlighted form, 15 for one on offer, 1 for one the values do not allow.
  EXPECT_EQ(CellAt(15, 6 + 1).attr, 0x20E);
  for (int form : {0, 3, 4}) EXPECT_EQ(CellAt(15, 6 + form).attr, 15) << form;
  for (int form : {2, 5, 6, 7, 8}) EXPECT_EQ(CellAt(15, 6 + form).attr, 1) << form;
  EXPECT_NE(ScreenRowUtf8(7).find("年月日形式（開始時間付き）"), std::string::npos);
}

TEST_F(EntryFormTest, ReturnInTheChooserWritesTheMeetingLine) {
  EnterMeeting();
  PushKeys({KC_RETURN, KC_RETURN});
  EXPECT_EQ(EntryForm(values, text, line), 1);
  EXPECT_EQ(line, std::string("1997/03/05@10:00,") + SJ("会議") + "\n");
}

TEST_F(EntryFormTest, TheImportanceKeyMarksTheLineWithAHash) {
  EnterMeeting();
  // The highlight is on "save" here, so the letter works as a key; in the text item it would be
  // typed.
  PushKeys({'i', KC_RETURN, KC_RETURN});
  EXPECT_EQ(EntryForm(values, text, line), 1);
  EXPECT_EQ(line, std::string("#1997/03/05@10:00,") + SJ("会議") + "\n");
}

TEST_F(EntryFormTest, TheImportanceKeyShowsAndTakesAwayTheMarkButIsTypedInTheText) {
  PushKey('I');
  RunUntilKeysRunOut();
  EXPECT_EQ(ScreenText(20, 35, 38), SJ("重要"));
  EXPECT_EQ(CellAt(35, 20).attr, 4);
  // This run starts without the mark again, so the first press sets it and the second takes it
  // away.
  PushKeys({'I', 'i'});
  RunUntilKeysRunOut();
  EXPECT_EQ(ScreenText(20, 35, 38), "    ");
  Repeat(KC_UP, 3);   // year -> go back -> save -> text
  PushBytes("ix");
  PushKey(KC_DOWN);
  RunUntilKeysRunOut();
  EXPECT_EQ(ScreenText(20, 35, 38), "    ");
  EXPECT_EQ(ScreenText(23, 3, 4), "ix");
}

TEST_F(EntryFormTest, AnEndTimeWithoutAStartTimeOffersOnlyTheFormsWithoutTime) {
  PushKeys({KC_RIGHT, KC_DOWN, KC_RIGHT, KC_DOWN, KC_RIGHT});   // 1997/01/01
  // Passes the weekday, the start hour and the start minute, all left unset, to reach the end
  // hour.
  Repeat(KC_DOWN, 4);
  PushKey(KC_RIGHT);   // end hour 00
  PushKey(KC_DOWN);
  PushKey(KC_RIGHT);   // end minute 00
  PushKey(KC_DOWN);
  PushBytes("x");
  PushKeys({KC_DOWN, KC_RETURN});
  RunUntilKeysRunOut();
  EXPECT_EQ(CellAt(15, 6).attr, 0x20E);
  EXPECT_EQ(CellAt(15, 9).attr, 15);
  for (int form : {1, 2, 4, 5, 6, 7, 8}) EXPECT_EQ(CellAt(15, 6 + form).attr, 1) << form;
}

TEST_F(EntryFormTest, AWeekdayWithAFullDateStartsOnTheFullDateAndDownGoesToTheMonthDayForm) {
  values.year = 1997;
  values.yearSet = true;
  values.month = 3;
  values.day = 5;
  values.weekday = 3;
  text = "x";
  Repeat(KC_UP, 2);   // go back, save
  // Forms 0, 3 and 6 are on offer, so one step down from form 0 skips 1 and 2 and lands on 3, the
  // month and day without the year.
  PushKeys({KC_RETURN, KC_DOWN, KC_RETURN});
  EXPECT_EQ(EntryForm(values, text, line), 1);
  EXPECT_EQ(line, "03/05,x\n");
}

TEST_F(EntryFormTest, AWednesdayWithoutDateWritesTheWeekdayForm) {
  Repeat(KC_DOWN, 3);
  Repeat(KC_RIGHT, 4);   // --- sun mon tue wed
  // Five steps pass the four time items and end on the text.
  Repeat(KC_DOWN, 5);
  PushBytes("w");
  PushKeys({KC_DOWN, KC_RETURN, KC_RETURN});
  EXPECT_EQ(EntryForm(values, text, line), 1);
  EXPECT_EQ(line, "wed,w\n");
}

TEST_F(EntryFormTest, Day31KeptWhenTheMonthBecomesAprilAndSavedSo) {
  values.year = 1997;
  values.yearSet = true;
  values.month = 3;
  values.day = 31;
  text = "x";
  PushKeys({KC_DOWN, KC_RIGHT});   // month 04
  RunUntilKeysRunOut();
  EXPECT_EQ(ScreenText(20, 3, 13), "1997/04/31 ");
  // Starts from 3/31 again, not from the last run's April: month to 04, then the day one step left
  // from 31 to 30.
  PushKeys({KC_DOWN, KC_RIGHT, KC_DOWN, KC_LEFT});
  RunUntilKeysRunOut();
  EXPECT_EQ(ScreenText(20, 3, 13), "1997/04/30 ");
  // The day is passed over this time: from the month, three steps up go by the year and "go back"
  // to "save". The 31 must reach the line, as changing the month does not shorten the day.
  PushKeys({KC_DOWN, KC_RIGHT, KC_UP, KC_UP, KC_UP, KC_RETURN, KC_RETURN});
  EXPECT_EQ(EntryForm(values, text, line), 1);
  EXPECT_EQ(line, "1997/04/31,x\n");
}

TEST_F(EntryFormTest, SavingAnEmptyTextIsRefusedEscGoesBackAndReturnLeavesWithoutSaving) {
  Repeat(KC_UP, 2);
  PushKey(KC_RETURN);
  RunUntilKeysRunOut();
  std::string refusal = SJ("予定が入力されていません。RET:強制終了 ESC:戻る");
  // The prompt starts in the second cell and the rest of the 80-cell row is blank; a Shift-JIS
  // string has as many bytes as it fills cells, so size() gives the width.
  EXPECT_EQ(ScreenRow(25), " " + refusal + std::string(79 - refusal.size(), ' '));
  Repeat(KC_UP, 2);
  PushKeys({KC_RETURN, KC_ESC});
  RunUntilKeysRunOut();
  EXPECT_EQ(ScreenRowUtf8(25), std::string(80, ' '));
  EXPECT_EQ(CellAt(3, 6 + 9).attr, 0x20E);   // back on "save"
  Repeat(KC_UP, 2);
  PushKeys({KC_RETURN, KC_RETURN});
  EXPECT_EQ(EntryForm(values, text, line), 0);
  EXPECT_EQ(line, "untouched");
}

TEST_F(EntryFormTest, TooFewValuesAreRefusedAndAnotherKeyBringsTheCommandBar) {
  text = "x";
  Repeat(KC_UP, 2);
  // The text is there but no date or weekday is, so this is the other refusal. A key that is
  // neither RETURN nor ESC closes it too, and the command bar then fills row 25.
  PushKeys({KC_RETURN, KC_SPACE});
  RunUntilKeysRunOut();
  EXPECT_NE(ScreenRowUtf8(25).find("a.追加"), std::string::npos);
  Repeat(KC_UP, 2);
  PushKey(KC_RETURN);
  RunUntilKeysRunOut();
  EXPECT_NE(ScreenRowUtf8(25).find("項目が足りないので書き込めません。RET:強制終了 ESC:戻る"), std::string::npos);
}

TEST_F(EntryFormTest, EscInTheChooserGoesBackToTheForm) {
  // 0 is Sunday, a set value; the unset weekday is -1.
  values.weekday = 0;
  text = "x";
  Repeat(KC_UP, 2);
  // ESC must leave the highlight on "save", or the next RETURN would not open the chooser again.
  PushKeys({KC_RETURN, KC_ESC, KC_RETURN, KC_RETURN});
  EXPECT_EQ(EntryForm(values, text, line), 1);
  EXPECT_EQ(line, "sun,x\n");
}

TEST_F(EntryFormTest, EscOnAnyItemMovesToGoBackAndReturnLeavesWithoutSaving) {
  Repeat(KC_DOWN, 8);   // the text item
  PushBytes("abc");
  PushKeys({KC_ESC, KC_RETURN});
  EXPECT_EQ(EntryForm(values, text, line), 0);
  EXPECT_EQ(line, "untouched");
  EXPECT_EQ(text, "abc");
  PushKeys({KC_DOWN, KC_ESC, KC_RETURN});
  EXPECT_EQ(EntryForm(values, text, line), 0);
}

TEST_F(EntryFormTest, TheYearSlotsShowTheYearBeforeAndAfter) {
  values.year = kNow - 5;
  values.yearSet = true;
  RunUntilKeysRunOut();
  EXPECT_EQ(ScreenText(6, 15, 28), "1991 1992 1993");
  // From the set year 1992 one step left goes to unset, not to 1991.
  PushKey(KC_LEFT);
  RunUntilKeysRunOut();
  EXPECT_EQ(ScreenText(6, 15, 28), "     ---- 1997");
  values.year = kNow;
  values.yearSet = true;
  RunUntilKeysRunOut();
  EXPECT_EQ(ScreenText(6, 15, 28), "---- 1997 1998");
}

TEST_F(EntryFormTest, ATextLongerThanTheFieldIsShownWholeInTheSummaryAndSavedWholeWhenUntouched) {
  // 63 + 2 + 4 = 69 bytes against a field of 64 cells: the double-byte character lies across the
  // field's end, where a cut by bytes would split it. The summary has 76 cells and shows all of
  // it.
  const std::string whole = std::string(63, 'a') + SJ("会") + "tail";
  text = whole;
  values.weekday = 1;
  RunUntilKeysRunOut();
  EXPECT_EQ(ScreenText(23, 3, 78), whole + std::string(76 - whole.size(), ' '));
  text = whole;
  Repeat(KC_UP, 2);
  PushKeys({KC_RETURN, KC_RETURN});
  EXPECT_EQ(EntryForm(values, text, line), 1);
  EXPECT_EQ(line, "mon," + whole + "\n");
}

// 83 bytes, as another editor may write: far over the field and over the longest text a line takes.
std::string LongText() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += SJ("長");
  return text + "END";
}

TEST_F(EntryFormTest, ALongTextIsEditedWholeAndSavedExactlyAsTheUserLeftIt) {
  const std::string cho = SJ("長");
  const std::string longer = std::string(63, 'a') + SJ("会") + "tail";   // 69 bytes
  // The table gives each text before, the keys pressed and the text to be saved. A refused key
  // shows through the next one: had "x" been taken, the backspace would remove only it and leave
  // 83 bytes instead of 82.
  struct {
    const char* story;
    std::string before;
    std::function<void()> press;   // in the text field, the cursor at the text's end
    std::string saved;
  } cases[] = {
      {"one backspace removes the last character only", LongText(), [] { PushKey(KC_BS); },
       LongText().substr(0, 82)},
      {"backspace after the first character removes it", LongText(),
       [] { PushKey(KC_LEFT, true); PushKeys({KC_RIGHT, KC_BS}); }, LongText().substr(2)},
      {"DEL in the middle removes one double-byte character", LongText(),
       [] { PushKey(KC_LEFT, true); for (int i = 0; i < 20; ++i) PushKey(KC_RIGHT); PushKey(KC_DEL); },
       LongText().substr(0, 40) + LongText().substr(42)},
      {"typing into a text over the longest a line takes is refused", LongText(),
       [] { PushBytes("x"); PushKey(KC_BS); }, LongText().substr(0, 82)},
      {"typing fills a long text up to the longest a line takes", longer, [] { PushBytes("123456"); },
       longer + "12345"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.story);
    StartHeadless();
    // The case before left its own edited text here, so each one sets the text anew.
    text = c.before;
    values.weekday = 1;
    Repeat(KC_DOWN, 8);
    // Only queues the keys; they take effect inside EntryForm, after the eight steps down to the
    // text.
    c.press();
    PushKeys({KC_DOWN, KC_RETURN, KC_RETURN});
    EXPECT_EQ(EntryForm(values, text, line), 1);
    EXPECT_EQ(line, "mon," + c.saved + "\n");
  }
  // Ties the last case to the limit: 69 + 5 = 74 bytes fit, so the "6" is refused.
  EXPECT_EQ(longer.size() + 5, static_cast<size_t>(SCHEDULE_TEXT_BYTES));
}

TEST_F(EntryFormTest, TheTextFieldShowsTheEndOfALongTextWithTheMarkOfMoreBeforeIt) {
  // Of the 83 bytes the last 61 are shown: with the "<" they fill 62 cells and leave two, the
  // first for the cursor. Starting one byte earlier would split a double-byte character, as the
  // cut must fall on an even byte here.
  text = LongText();
  Repeat(KC_DOWN, 8);
  RunUntilKeysRunOut();
  // The field's cells are columns 15 to 78 of line 14; the cursor waits after "END".
  EXPECT_EQ(ScreenText(14, 14, 79), "[<" + LongText().substr(22) + "  ]");
  int column = 0, row = 0;
  CursorPosition(&column, &row);
  EXPECT_EQ(column, 15 + 62);
}

}  // namespace

namespace {

TEST_F(EntryFormTest, AClickOnAnItemsLabelMovesToItAndFramesItsValue) {
  PushClick(5, 7);   // the month
  RunUntilKeysRunOut();
  EXPECT_EQ(CellAt(3, 7).attr, 0x20E);
  EXPECT_EQ(CellAt(3, 6).attr, 15);
  EXPECT_EQ(CellAt(15, 7).attr, 0x20E) << "the month's values shown";
  // The frame's corner lies one row above its item, so the month on row 7 has it on row 6 and the
  // year on row 5.
  EXPECT_EQ(CellAt(13, 6).byte, 0x9C) << "the month's frame drawn";
  EXPECT_EQ(CellAt(13, 5).byte, ' ') << "the year's frame taken away";
}

TEST_F(EntryFormTest, AClickOnTheTextLabelEndsInTheFieldAndOneOnBackLeaves) {
  PushClick(11, 14);   // the text
  PushBytes("abc");
  // Going back gives 0 and no line, yet the typed text still comes back to the caller.
  PushClick(2, 16);    // back
  PushKey(KC_RETURN);
  EXPECT_EQ(EntryForm(values, text, line), 0);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(line, "untouched");
}

TEST_F(EntryFormTest, ClicksBesideTheLabelsDoNothing) {
  // Columns 1 and 12 lie just outside the labels; the tests above hit them at columns 2 and 11.
  for (int column : {1, 12, 30}) PushClick(column, 7);
  // Rows 5 and 17 border the item rows, which run from 6 for the year to 16 for "go back".
  PushClick(5, 5);
  PushClick(5, 17);
  PushWheel(MOUSE_WHEEL_DOWN, 5, 7);
  RunUntilKeysRunOut();
  EXPECT_EQ(CellAt(3, 6).attr, 0x20E) << "still on the year";
  EXPECT_EQ(CellAt(3, 7).attr, 15);
}

}  // namespace
