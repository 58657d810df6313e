// The field editor on the headless console: typing, deleting and moving over Shift-JIS text.
#include "screen/edit_field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "machine/headless.h"
#include "tests/terminal_input.h"
#include "machine/keyboard.h"
#include "machine/sjis.h"
#include "machine/text_console.h"

namespace {

// Plays scripted keys, pastes and mouse events into the field editor and checks the key it
// returns, the text it leaves in the buffer and what the console shows. The script for an edit is
// pushed first; the editor then reads it until an exit key comes or until ScriptExhausted is
// thrown. Some tests want that throw, because it leaves the screen as it stands while the editor
// waits. Offsets count bytes, and a Shift-JIS byte takes one column, so one number serves for
// text, cursor and cells.
constexpr int FIELD_X = 5;
constexpr int FIELD_Y = 3;
constexpr uint16_t FORM_KEYS = EXIT_ESC | EXIT_RETURN | EXIT_UP | EXIT_DOWN;   // 0x1B

struct FieldResult {
  KeyCode key;
  int16_t cursor;
  std::string text;
};

// Runs one edit of `before` in a field at (5, 3) that takes `limit` bytes (0: its width); the keys
// must already be pushed.
FieldResult Edit(const std::string& before, int width, int16_t cursor, uint16_t exitKeys = FORM_KEYS, int limit = 0) {
  // The zeroed buffer ends the copied text, so `before` must be shorter than 256 bytes and hold no
  // zero byte of its own.
  char buffer[256] = {};
  std::memcpy(buffer, before.data(), before.size());
  KeyCode key = limit == 0 ? EditField(FIELD_X, FIELD_Y, width, exitKeys, cursor, buffer)
                           : EditFieldWithLimit(FIELD_X, FIELD_Y, width, limit, exitKeys, cursor, buffer);
  return {key, cursor, buffer};
}

// The field on screen shows exactly "[" text blanks "]", and every double-byte character in it
// stands as a lead cell followed by its trail cell.
void ExpectFieldShows(const std::string& text, int width, int x = FIELD_X, int y = FIELD_Y) {
  // `text` may have at most `width` bytes: the subtraction is unsigned, and a longer text would
  // ask for a huge run of blanks. With "AB" and width 4 the row must read "[AB  ]".
  std::string expected = "[" + text + std::string(width - text.size(), ' ') + "]";
  EXPECT_EQ(ScreenText(y, x, x + width + 1), expected);
  // The walk takes in both brackets, so a character cut by the right edge is found as well: its
  // lead cell would be followed by "]" and not by a trail cell.
  for (int column = x; column <= x + width + 1; ++column) {
    Cell cell = CellAt(column, y);
    if (cell.kind == CELL_LEAD) {
      EXPECT_EQ(CellAt(column + 1, y).kind, CELL_TRAIL) << "half character at column " << column;
      ++column;
    } else {
      EXPECT_NE(cell.kind, CELL_TRAIL) << "orphan second half at column " << column;
    }
  }
}

int CursorColumn() {
  int column = 0, row = 0;
  CursorPosition(&column, &row);
  return column;
}

struct EditCase {
  const char* story;
  std::string before;
  int width;
  int16_t cursor;
  // A function and not a list of keys, so that they are pushed when the case runs, after its
  // StartHeadless.
  std::function<void()> press;   // the keys before the closing RETURN
  std::string after;
  int16_t cursorAfter;
  // For a text longer than its field: the field's cells from "[" to "]" as the edit ends, and the
  // cursor's cell (0 for the first). Else the field shows the text whole from its start.
  std::string field = "";
  int cursorCell = -1;
};

// Each case's keys and a closing RETURN in a field that takes `limit` bytes (0: its width).
void RunCases(const std::vector<EditCase>& cases, int limit = 0) {
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.story);
    StartHeadless();
    c.press();
    PushKey(KC_RETURN);
    FieldResult r = Edit(c.before, c.width, c.cursor, FORM_KEYS, limit);
    EXPECT_EQ(r.key, KC_RETURN);
    EXPECT_EQ(r.text, c.after);
    EXPECT_EQ(r.cursor, c.cursorAfter);
    if (c.field.empty()) {
      // The bracket takes the field's first column, so offset 3 is column 5 + 3 + 1 = 9.
      EXPECT_EQ(CursorColumn(), FIELD_X + c.cursorAfter + 1);
      ExpectFieldShows(c.after, c.width);
    } else {
      EXPECT_EQ(CursorColumn(), FIELD_X + 1 + c.cursorCell);
      EXPECT_EQ(ScreenText(FIELD_Y, FIELD_X, FIELD_X + c.width + 1), c.field);
    }
    // Dropped keys must have been read too, not left over for whoever reads the keyboard next.
    EXPECT_EQ(KeysLeft(), 0);
  }
}

TEST(EditField, EntryCursorStartsAtTheGivenOffsetOrAtTheEnd) {
  // -1 and an offset past the end both give the end: 7 in a text of 3 bytes becomes 3.
  struct { int16_t given; int16_t expected; } cases[] = {{-1, 3}, {1, 1}, {0, 0}, {3, 3}, {7, 3}};
  for (auto c : cases) {
    SCOPED_TRACE(c.given);
    StartHeadless();
    PushKey(KC_RETURN);
    FieldResult r = Edit("ABC", 10, c.given);
    EXPECT_EQ(r.cursor, c.expected);
    EXPECT_EQ(CursorColumn(), FIELD_X + c.expected + 1);
    EXPECT_EQ(r.text, "ABC");
    ExpectFieldShows("ABC", 10);
  }
}

TEST(EditField, TypingInsertsAtTheCursor) {
  // The cursor moves on by the bytes taken in: 日本 typed at offset 1 leaves it at 1 + 4 = 5. In the
  // case of 88 9f 88 9f the 9f could by its value begin a character, so bytes have to be paired in
  // the order they come.
  RunCases({
      {"a letter goes between two others", "AC", 10, 1, [] { PushBytes("B"); }, "ABC", 2},
      {"double-byte characters arrive as two key codes each", "AB", 10, 1,
       [] { PushBytes(SJ("日本")); }, std::string("A") + SJ("日本") + "B", 5},
      {"a second byte in the lead range is still the second byte", "", 10, -1,
       [] { PushBytes("\x88\x9f\x88\x9f"); }, "\x88\x9f\x88\x9f", 4},
      {"half-width katakana are one byte and one column", "A", 10, -1,
       [] { PushBytes("\xb1\xb2"); }, "A\xb1\xb2", 3},
      {"the space key types a blank", "AB", 10, 1, [] { PushKey(KC_SPACE); }, "A B", 2},
      {"function keys and control characters type nothing", "AB", 10, 1,
       [] { PushKeys({KC_F1, KC_HELP, KC_ROLL_UP, 0x0001, KC_TAB}); }, "AB", 1},
  });
}

TEST(EditField, DeletionRemovesWholeCharacters) {
  std::string hon = SJ("本");
  // BS moves the cursor back by the size of what it removes, DEL leaves it in place. In A日本B the
  // two BS from offset 5 go to 3 and then to 1, each taking two bytes.
  RunCases({
      {"BS after a double-byte character removes both bytes", std::string("A") + SJ("日"), 10, -1,
       [] { PushKey(KC_BS); }, "A", 1},
      {"BS after half-width katakana removes one byte", "\xb1\xb2", 10, -1,
       [] { PushKey(KC_BS); }, "\xb1", 1},
      {"BS at the start does nothing", "AB", 10, 0, [] { PushKey(KC_BS); }, "AB", 0},
      {"DEL on the first byte of a double-byte character removes both", SJ("日本"), 10, 0,
       [] { PushKey(KC_DEL); }, hon, 0},
      {"DEL at the end does nothing", "AB", 10, -1, [] { PushKey(KC_DEL); }, "AB", 2},
      {"BS twice in the middle leaves the tail whole", std::string("A") + SJ("日本") + "B", 10, 5,
       [] { PushKeys({KC_BS, KC_BS}); }, "AB", 1},
  });
}

TEST(EditField, CursorNeverStopsOnASecondByte) {
  std::string text = std::string("A") + SJ("日") + "B";   // offsets: A 0, lead 1, second 2, B 3
  // In A日B a step over 日 goes between offsets 1 and 3; a stop at 2 would let the next insertion
  // split the character.
  RunCases({
      {"left from the end lands on B", text, 10, -1, [] { PushKey(KC_LEFT); }, text, 3},
      {"left from B lands on the first byte", text, 10, 3, [] { PushKey(KC_LEFT); }, text, 1},
      {"right from the first byte skips the character", text, 10, 1, [] { PushKey(KC_RIGHT); }, text, 3},
      {"right at the end stays", text, 10, -1, [] { PushKey(KC_RIGHT); }, text, 4},
      {"left at the start stays", text, 10, 0, [] { PushKey(KC_LEFT); }, text, 0},
      {"SHIFT+left jumps to the start", text, 10, 3, [] { PushKey(KC_LEFT, true); }, text, 0},
      {"SHIFT+right jumps to the end", text, 10, 0, [] { PushKey(KC_RIGHT, true); }, text, 4},
  });
}

TEST(EditField, AFullFieldTakesNoHalfCharacter) {
  std::string nihon = SJ("日本");
  // Room is counted in bytes, and a character goes in whole or not at all. Of 日本語です in 5 bytes, 日本
  // takes 4, 語 would need 6, and the last byte stays free. Pasted into "ab" with width 7, 日本 makes
  // 6 bytes and 語 is dropped again, with b still at the end. The second byte of a dropped
  // character must go with it, or it would be typed on its own.
  RunCases({
      {"a double-byte character with one byte of room is dropped with its second code", "ABC", 4, -1,
       [] { PushBytes(SJ("日")); }, "ABC", 3},
      {"a single byte fills the last byte after a dropped double-byte one", "ABC", 4, -1,
       [] { PushBytes(SJ("日")); PushBytes("D"); }, "ABCD", 4},
      {"a full field drops everything typed", "ABCD", 4, 2, [] { PushBytes(std::string("x") + SJ("日")); },
       "ABCD", 2},
      {"after a second byte in the lead range a character without room is dropped whole", "", 3, -1,
       [] { PushBytes(std::string("\x88\x9f") + SJ("日")); }, "\x88\x9f", 2},
      {"a long paste fills up to the width and drops the rest", "", 5, -1,
       [] { PushBytes(SJ("日本語です")); }, nihon, 4},
      {"a paste into the middle stops at the width", "ab", 7, 1,
       [] { PushBytes(SJ("日本語")); }, std::string("a") + SJ("日本") + "b", 5},
  });
}

TEST(EditField, OverwriteReplacesWholeCharacters) {
  std::string hon = SJ("本");
  // INS comes first in these scripts because an edit starts in insert mode. Characters are
  // replaced, not bytes, so the length can change: X on the first of 日本 turns 4 bytes into 3. 本
  // typed on A日B covers A and the first byte of 日, so 日 goes as a whole and 3 bytes are left. In a
  // full field of 4, 本 on the last letter would give 5 bytes, so that letter stays.
  RunCases({
      {"a letter over a letter", "ABC", 10, 1, [] { PushKey(KC_INS); PushBytes("X"); }, "AXC", 2},
      {"a letter on a double-byte character shortens the text", SJ("日本"), 10, 0,
       [] { PushKey(KC_INS); PushBytes("X"); }, "X" + hon, 1},
      {"a letter at the end is appended", "AB", 10, -1, [] { PushKey(KC_INS); PushBytes("C"); }, "ABC", 3},
      {"at the field's end nothing more is taken", "ABCD", 4, -1,
       [] { PushKey(KC_INS); PushBytes("E"); }, "ABCD", 4},
      {"a double-byte character over two letters", "ABC", 10, 0,
       [] { PushKey(KC_INS); PushBytes(SJ("本")); }, hon + "C", 2},
      {"a double-byte character over a double-byte one", std::string(SJ("日")) + "C", 10, 0,
       [] { PushKey(KC_INS); PushBytes(SJ("本")); }, hon + "C", 2},
      {"a double-byte character on the field's last byte is dropped whole", "ABC", 4, 3,
       [] { PushKey(KC_INS); PushBytes(SJ("本")); }, "ABC", 3},
      {"a double-byte character on the last byte of a full field is dropped whole", "ABCD", 4, 3,
       [] { PushKey(KC_INS); PushBytes(SJ("本")); }, "ABCD", 3},
      {"a second byte landing on a following double-byte character takes all of it",
       std::string("A") + SJ("日") + "B", 10, 0, [] { PushKey(KC_INS); PushBytes(SJ("本")); }, hon + "B", 2},
      {"INS twice is insert mode again", "AB", 10, 1,
       [] { PushKeys({KC_INS, KC_INS}); PushBytes("X"); }, "AXB", 2},
  });
}

TEST(EditField, OverwriteKeepsAKeyThatCameInPlaceOfASecondByte) {
  StartHeadless();
  PushKey(KC_INS);
  PushBytes("\x93");   // a lead byte, then ESC instead of its second byte
  PushKey(KC_ESC);
  FieldResult r = Edit("AB", 10, 0);
  EXPECT_EQ(r.key, KC_ESC);
  // The lone lead byte did not go in, and A was not removed to make place for it.
  EXPECT_EQ(r.text, "AB");
  EXPECT_EQ(KeysLeft(), 0);
}

TEST(EditField, OnlyTheKeysOfTheMaskEndTheEdit) {
  const struct {
    KeyCode key;
    uint16_t bit;
  } exitKeys[] = {{KC_ESC, EXIT_ESC}, {KC_RETURN, EXIT_RETURN}, {KC_TAB, EXIT_TAB}, {KC_UP, EXIT_UP},
                  {KC_DOWN, EXIT_DOWN}};
  // 0x19 is 0x1B without the RETURN bit. The last mask holds TAB alone, so there ESC, RETURN, UP
  // and DOWN are the keys that do nothing.
  struct {
    uint16_t mask;
    KeyCode ending;
  } cases[] = {
      {0x1B, KC_ESC}, {0x1B, KC_RETURN}, {0x1B, KC_UP}, {0x1B, KC_DOWN},
      {0x19, KC_ESC}, {0x19, KC_UP}, {0x19, KC_DOWN}, {EXIT_TAB, KC_TAB},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " key " << c.ending);
    StartHeadless();
    // The exit keys without their bit come first (TAB with 0x1B, RETURN with 0x19): they do nothing.
    for (auto k : exitKeys)
      if (k.key != c.ending && (c.mask & k.bit) == 0) PushKey(k.key);
    // Typed after the keys that must do nothing: had one of them ended the edit, this letter would
    // be missing from the text and keys would be left.
    PushBytes("x");
    PushKey(c.ending);
    FieldResult r = Edit("AB", 10, -1, c.mask);
    EXPECT_EQ(r.key, c.ending);
    EXPECT_EQ(r.text, "ABx");
    EXPECT_EQ(KeysLeft(), 0);
  }
}

TEST(EditField, InsertModeShowsTheUnderlineOverwriteTheBlockAndTheEndHidesIt) {
  StartHeadless();
  PushKey(KC_INS);   // the script runs out while the field waits in overwrite mode
  // The throw leaves the console as the waiting editor had set it, so the shape read next is the
  // one seen during the edit.
  EXPECT_THROW(Edit("AB", 10, -1), ScriptExhausted);
  EXPECT_EQ(GetCursorShape(), CURSOR_BLOCK);

  StartHeadless();
  EXPECT_THROW(Edit("AB", 10, -1), ScriptExhausted);
  EXPECT_EQ(GetCursorShape(), CURSOR_UNDERLINE);

  StartHeadless();
  PushKeys({KC_INS, KC_RETURN});
  Edit("AB", 10, -1);
  EXPECT_EQ(GetCursorShape(), CURSOR_HIDDEN);
}

TEST(EditField, EveryRedrawLeavesNoHalfCharacterOnScreen) {
  // After each key the field is checked while the next key is awaited (the script runs out).
  std::string text = std::string("A") + SJ("日本") + "B";
  // The cursor goes 5, 3, 1, 1, 2, 1: BS takes 本, LEFT passes 日, DEL takes 日, RIGHT passes B, and
  // the last BS takes B.
  struct Step { KeyCode key; std::string shows; } steps[] = {
      {KC_BS, std::string("A") + SJ("日") + "B"},   // cursor was after 本
      {KC_LEFT, std::string("A") + SJ("日") + "B"},
      {KC_DEL, "AB"},
      {KC_RIGHT, "AB"},
      {KC_BS, "A"},
  };
  // An edit stopped by the throw cannot go on, so round n starts again and plays the first n keys;
  // round 0 checks the first drawing.
  for (size_t n = 0; n <= std::size(steps); ++n) {
    StartHeadless();
    for (size_t i = 0; i < n; ++i) PushKey(steps[i].key);
    EXPECT_THROW(Edit(text, 12, 5), ScriptExhausted);
    SCOPED_TRACE(n);
    ExpectFieldShows(n == 0 ? text : steps[n - 1].shows, 12);
  }
}

TEST(EditField, TheFieldIsPlacedInTheCurrentWindowAndKeepsTheAttribute) {
  StartHeadless();
  // Field positions count from the window's corner: (2, 3) in a window starting at (10, 5) is
  // column 10 + 2 - 1 = 11, row 5 + 3 - 1 = 7. The cells are read by screen position.
  SetWindow(10, 5, 70, 20);
  SetAttribute(0x0E);
  PushKey(KC_RETURN);
  char buffer[8] = "ab";
  int16_t cursor = -1;
  EditField(2, 3, 4, FORM_KEYS, cursor, buffer);
  EXPECT_EQ(ScreenText(7, 11, 16), "[ab  ]");
  EXPECT_EQ(CellAt(12, 7).attr, 0x0E);
  EXPECT_EQ(GetAttribute(), 0x0E);
}

// A text longer than its field: 20 bytes in 10 columns, typing allowed up to 24 bytes.
constexpr int FIELD_COLUMNS = 10;
constexpr int TEXT_LIMIT = 24;
// Offsets: a-h 0-7, 日 8-9, 本 10-11, i-p 12-19.
const std::string LONG_TEXT = std::string("abcdefgh") + SJ("日本") + "ijklmnop";

TEST(EditFieldLongText, EveryCharacterIsReachedAndRemovedOneAtATime) {
  // The case over the limit starts with 26 bytes against 24. Such a text may shrink but takes no
  // typing, not even an overwrite that would keep its length. LEFT puts the cursor at 25, and BS
  // removes the u, leaving 25 bytes and the cursor at 24.
  const std::string t = LONG_TEXT;
  const std::string nichi = SJ("日"), hon = SJ("本");
  // Each mark takes one of the ten columns, and a cursor at the end needs a blank after the text:
  // <, eight letters and the blank make ten. Nine steps right from the start pass a to h and 日 to
  // offset 10; the view then holds <, efgh, 日, 本 and >, with the cursor on 本 in cell 7. At the
  // start, 日 would need two columns where one is free, so that one stays blank before >.
  RunCases({
      {"entered at the end, the view shows the end and marks the text before it", t, FIELD_COLUMNS, -1, [] {}, t, 20,
       "[<ijklmnop ]", 9},
      {"BS at the end removes one character and the rest stays", t, FIELD_COLUMNS, -1, [] { PushKey(KC_BS); },
       t.substr(0, 19), 19, "[<ijklmno  ]", 8},
      {"BS at the start does nothing; the view marks the text after it", t, FIELD_COLUMNS, 0, [] { PushKey(KC_BS); }, t, 0,
       "[abcdefgh >]", 0},
      {"BS after the first character removes it", t, FIELD_COLUMNS, 1, [] { PushKey(KC_BS); }, t.substr(1), 0,
       "[bcdefgh" + nichi + ">]", 0},
      {"BS in the middle removes the double-byte character before the cursor", t, FIELD_COLUMNS, 12, [] { PushKey(KC_BS); },
       "abcdefgh" + nichi + "ijklmnop", 10, "[<fgh" + nichi + "ijk>]", 6},
      {"DEL in the middle removes the double-byte character at the cursor", t, FIELD_COLUMNS, 8, [] { PushKey(KC_DEL); },
       "abcdefgh" + hon + "ijklmnop", 8, "[<cdefgh" + hon + ">]", 7},
      {"DEL at the end does nothing", t, FIELD_COLUMNS, -1, [] { PushKey(KC_DEL); }, t, 20, "[<ijklmnop ]", 9},
      {"right moves the view one character at a time, over whole characters", t, FIELD_COLUMNS, 0,
       [] { for (int i = 0; i < 9; ++i) PushKey(KC_RIGHT); }, t, 10, "[<efgh" + nichi + hon + ">]", 7},
      {"left past the view's first character moves the view back", t, FIELD_COLUMNS, -1,
       [] { for (int i = 0; i < 9; ++i) PushKey(KC_LEFT); }, t, 10, "[<" + hon + "ijklmn>]", 1},
      {"SHIFT+left jumps to the start", t, FIELD_COLUMNS, -1, [] { PushKey(KC_LEFT, true); }, t, 0, "[abcdefgh >]", 0},
      {"SHIFT+right and typing append up to the limit and no further", t, FIELD_COLUMNS, 0,
       [] { PushKey(KC_RIGHT, true); PushBytes("xyz12"); }, t + "xyz1", 24, "[<mnopxyz1 ]", 9},
      {"typing at the start keeps the whole text", t, FIELD_COLUMNS, 0, [] { PushBytes("X"); }, "X" + t, 1,
       "[Xabcdefgh>]", 1},
      {"overwrite replaces one character and keeps the rest", t, FIELD_COLUMNS, 0, [] { PushKey(KC_INS); PushBytes("X"); },
       "X" + t.substr(1), 1, "[Xbcdefgh >]", 1},
      {"over the limit typing is refused in either mode and deleting works", t + "qrstuv", FIELD_COLUMNS, -1,
       [] { PushBytes("x"); PushKey(KC_INS); PushKey(KC_LEFT); PushBytes("y"); PushKey(KC_BS); },
       t + "qrstv", 24, "[<mnopqrstv]", 9},
      {"shortened to the field's width, the text shows as in any field", "abcdefghijk", FIELD_COLUMNS, -1,
       [] { PushKey(KC_BS); }, "abcdefghij", 10, "[abcdefghij]", 10},
  }, TEXT_LIMIT);
}

TEST(EditFieldLongText, TheMarksAreDrawnInTheFieldsAttribute) {
  StartHeadless();
  SetAttribute(0x0E);
  PushKeys({KC_LEFT, KC_LEFT, KC_RETURN});   // the cursor leaves the end: text on both sides
  Edit(LONG_TEXT, FIELD_COLUMNS, 16, FORM_KEYS, TEXT_LIMIT);
  std::string shown = "<" + std::string(SJ("本")) + "ijklmn>";
  ExpectFieldShows(shown, FIELD_COLUMNS);
  for (int column : {FIELD_X + 1, FIELD_X + FIELD_COLUMNS}) EXPECT_EQ(CellAt(column, FIELD_Y).attr, 0x0E) << column;
}

TEST(EditFieldRefusal, ARefusedCharacterNeverEntersTheTextAndLine25SaysSoUntilTheNextKey) {
  StartHeadless();
  GotoXY(1, 25);
  ConsolePuts("line 25 as it was");
  std::string line25 = ScreenRow(25);
  const RefusedChar refused = {';', "no semicolons here"};
  char buffer[256] = "echo hi";
  int16_t cursor = -1;
  // The first semicolon is refused, the blank and the x are typed as usual, and two more
  // semicolons are refused in a row. RETURN is then the next key that takes the message away.
  PushBytes("; x;;");
  PushKey(KC_RETURN);
  EXPECT_EQ(EditField(FIELD_X, FIELD_Y, 20, FORM_KEYS, cursor, buffer, &refused), KC_RETURN);
  EXPECT_STREQ(buffer, "echo hi x");
  EXPECT_EQ(ScreenRow(25), line25) << "the line comes back with the next key";
  ExpectFieldShows("echo hi x", 20);

  cursor = -1;
  PushBytes("y;");
  // The script runs out while the refusal is shown.
  EXPECT_THROW(EditField(FIELD_X, FIELD_Y, 20, FORM_KEYS, cursor, buffer, &refused), ScriptExhausted);
  EXPECT_EQ(ScreenText(25, 1, 18), "no semicolons here");
  EXPECT_EQ(CellAt(1, 25).attr, 4);
  EXPECT_EQ(ScreenText(FIELD_Y, FIELD_X + 1, FIELD_X + 10), "echo hi xy") << "the field keeps its text";

  // Without a refusal the same key is ordinary text.
  PushBytes(";");
  PushKey(KC_RETURN);
  EXPECT_EQ(Edit("a", 10, -1).text, "a;");
}

}  // namespace

namespace {

class PasteFieldTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }
};

TEST_F(PasteFieldTest, APasteIsTypedWithItsLineEndAsABlankAndWhatPassesTheWidthIsDropped) {
  struct Case {
    const char* what;
    std::string before;
    int width;
    std::string paste;   // as the terminal sends it, UTF-8
    std::string after;   // Shift-JIS
  };
  // In a paste a line end or a tab becomes one blank, and \r\n counts as one line end. With width
  // 6, "xy" and "abc" leave one byte, the blank fills it and 1q789 is dropped. In "abcd" with
  // width 5 neither 日 nor 本 fits into the byte left.
  const Case cases[] = {
      {"line end and command letters", "", 39, "abc\r1q", "abc 1q"},
      {"text that does not fit", "xy", 6, "abc\r\n1q789", "xyabc "},
      {"a double-byte character that would pass the end", "abcd", 5, "日本", "abcd"},
      {"Japanese with a tab", "", 10, "会議\t1", SJ("会議 1")},
  };
  for (const Case& c : cases) {
    StartHeadless();
    // These two sequences are the marks a terminal puts around pasted text; they tell a line end
    // in it from a typed RETURN.
    PushTerminalInput("\x1b[200~" + c.paste + "\x1b[201~");
    PushKey(KC_RETURN);
    FieldResult result = Edit(c.before, c.width, -1);
    EXPECT_EQ(result.key, KC_RETURN) << c.what;
    EXPECT_EQ(result.text, c.after) << c.what;
    EXPECT_EQ(KeysLeft(), 0) << c.what;
  }
}

TEST(EditFieldMouse, AClickEndsTheEditOnlyWhenAskedAndKeepsTheText) {
  StartHeadless();
  PushBytes("ab");
  MouseEvent release;
  release.pressed = false;
  PushMouse(release);                        // dropped: no click
  PushWheel(MOUSE_WHEEL_DOWN, 30, 9);        // dropped
  PushClick(30, 9);
  FieldResult r = Edit("xy", 10, -1, FORM_KEYS | EXIT_CLICK);
  EXPECT_EQ(r.key, KC_MOUSE);
  // The key code says only that there was a click; its place has to be asked for separately.
  EXPECT_EQ(LastMouseEvent().column, 30);
  EXPECT_EQ(r.text, "xyab");
  EXPECT_EQ(r.cursor, 4);
  ExpectFieldShows("xyab", 10);

  StartHeadless();
  // The click comes before the letter: if it ended the edit here, c would not be in the text.
  PushClick(30, 9);
  PushBytes("c");
  PushKey(KC_RETURN);
  r = Edit("xy", 10, -1);
  EXPECT_EQ(r.key, KC_RETURN) << "without EXIT_CLICK the click is dropped";
  EXPECT_EQ(r.text, "xyc");
}

}  // namespace
