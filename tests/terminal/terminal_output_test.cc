// The bytes of screen output for an xterm: what an idle clock tick sends, when attribute codes go
// out, absolute moves after glyphs whose width is in doubt, and that any run of frames leaves a
// model terminal showing exactly the drawn cells.
#include <gtest/gtest.h>

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>

#include "terminal/terminal_glyphs.h"
#include "terminal/terminal_output.h"
#include "machine/text_console.h"
#include "tests/terminal/model_terminal.h"
#include "tests/terminal/utf8_locale_test.h"

namespace {

constexpr uint16_t WHITE_ON_BLACK = 0x07;
constexpr uint16_t CYAN_ON_BLACK = 0x03;
constexpr uint16_t REVERSE = 0x200;
constexpr int ANSI_COLOURS[8] = {0, 4, 2, 6, 1, 5, 3, 7};

class TerminalOutputTest : public Utf8LocaleTest {
 protected:
  void SetUp() override {
    Utf8LocaleTest::SetUp();
    int devNull = open("/dev/null", O_WRONLY);
    int error = 0;
    bool loaded = setupterm("xterm-256color", devNull, &error) == OK;
    close(devNull);
    if (!loaded) GTEST_SKIP() << "no terminfo entry for xterm-256color";
    ASSERT_TRUE(ReadOutputCapabilities(&capabilities_));
  }

  void TearDown() override {
    if (cur_term != nullptr) del_curterm(cur_term);
    Utf8LocaleTest::TearDown();
  }

  // Text in single-byte cells of one attribute from a column (0-based) on.
  void Put(int row, int column, const char* text, uint16_t attr) {
    for (size_t k = 0; text[k] != '\0'; ++k) cells_[row][column + k] = Cell{static_cast<uint8_t>(text[k]), CELL_SINGLE, attr};
  }

  // A double-byte Shift-JIS character at a column.
  void PutPair(int row, int column, uint8_t lead, uint8_t trail, uint16_t attr) {
    cells_[row][column] = Cell{lead, CELL_LEAD, attr};
    cells_[row][column + 1] = Cell{trail, CELL_TRAIL, attr};
  }

  // The bytes of one frame of the cells as they are now, with the cursor (hidden unless given)
  // where a program leaves it after printing.
  std::string Frame(CursorShape shape = CURSOR_HIDDEN, int cursorRow = 0, int cursorColumn = 0) {
    std::string out;
    if (!shown_.valid) AppendClear(shown_, capabilities_, out);
    for (int row = 0; row < SCREEN_ROWS; ++row) {
      RowGlyphs(cells_[row], glyphs_[row], ambiguous_);
      AppendRowChanges(row, glyphs_[row], shown_, capabilities_, out);
    }
    AppendCursor(cursorRow, cursorColumn, shape, shown_, capabilities_, out);
    return out;
  }

  // Every cell of the model as the glyphs drawn last say: the character and its attributes.
  void ExpectModelShowsGlyphs(const ModelTerminal& model, const std::string& what) {
    for (int row = 0; row < SCREEN_ROWS; ++row)
      for (int column = 0; column < SCREEN_COLUMNS; ++column) {
        const Glyph& glyph = glyphs_[row][column];
        wchar_t expected = glyph.width == 0 ? ModelTerminal::COVERED : glyph.ch;
        ASSERT_EQ(model.Character(row + 1, column + 1), expected) << what << " at " << row << "," << column;
        ModelTerminal::Attributes attributes;
        attributes.foreground = ANSI_COLOURS[glyph.attr & 0x07];
        attributes.background = ANSI_COLOURS[(glyph.attr >> 4) & 0x07];
        attributes.blink = (glyph.attr & 0x100) != 0;
        attributes.reverse = (glyph.attr & 0x200) != 0;
        attributes.underline = (glyph.attr & 0x400) != 0;
        ASSERT_TRUE(model.AttributesAt(row + 1, column + 1) == attributes) << what << " at " << row << "," << column;
      }
  }

  OutputCapabilities capabilities_;
  ShownScreen shown_;
  Cell cells_[SCREEN_ROWS][SCREEN_COLUMNS];
  Glyph glyphs_[SCREEN_ROWS][SCREEN_COLUMNS];
  AmbiguousWidth ambiguous_ = AMBIGUOUS_NARROW;
};

TEST_F(TerminalOutputTest, AnIdleTickSendsOnlyTheChangedDigitsWithoutMovesOrAttributeCodes) {
  // The cursor is hidden after the clock's last digit, where printing it left it.
  auto tick = [this] { return Frame(CURSOR_HIDDEN, 1, 79); };
  Put(1, 55, "2026/12/20(sun) 12:00:07", WHITE_ON_BLACK);
  tick();
  struct Case {
    const char* clock;
    const char* bytes;
  };
  // Back spaces reach the digits, and an unchanged colon between two changes is sent again rather
  // than stepped over.
  const Case cases[] = {{"12:00:08", "\b8"},         {"12:00:09", "\b9"},
                        {"12:00:10", "\b\b10"},      {"12:01:00", "\b\b\b\b1:00"},
                        {"13:00:00", "\x1b[7D3:00:00"}};
  for (const Case& c : cases) {
    Put(1, 71, c.clock, WHITE_ON_BLACK);
    EXPECT_EQ(tick(), c.bytes) << c.clock;
  }
  EXPECT_EQ(tick(), "") << "nothing changed, nothing sent";
}

TEST_F(TerminalOutputTest, AttributeCodesGoOutOnlyWhereTheAttributeInForceDiffers) {
  Put(3, 0, "menu", WHITE_ON_BLACK);
  Frame(CURSOR_HIDDEN, 3, 4);
  Put(3, 0, "MENU", WHITE_ON_BLACK);
  EXPECT_EQ(Frame(CURSOR_HIDDEN, 3, 4), "\rMENU") << "same attribute: the move and the text alone";
  Put(3, 0, "M", WHITE_ON_BLACK | REVERSE);
  EXPECT_EQ(Frame(CURSOR_HIDDEN, 3, 1), "\r\x1b[7mM") << "reverse added alone";
  Put(3, 1, "E", CYAN_ON_BLACK | REVERSE);
  EXPECT_EQ(Frame(CURSOR_HIDDEN, 3, 2), "\x1b[36mE") << "a new foreground alone";
  Put(3, 2, "x", WHITE_ON_BLACK);
  EXPECT_EQ(Frame(CURSOR_HIDDEN, 3, 3), std::string(capabilities_.normal) + "\x1b[37m\x1b[40mx")
      << "reverse off: all off, colours again";
}

TEST_F(TerminalOutputTest, AfterAGlyphDrawnWiderThanCountedTheNextPlaceIsAddressedAbsolutely) {
  ambiguous_ = AMBIGUOUS_WIDE;
  Frame();
  PutPair(5, 10, 0x81, 0x9C, WHITE_ON_BLACK);  // ●, which wcwidth counts as one column
  Put(5, 12, "X", WHITE_ON_BLACK);
  std::string out = Frame(CURSOR_HIDDEN, 5, 13);
  size_t mark = out.find("\xe2\x97\x8f");
  ASSERT_NE(mark, std::string::npos);
  EXPECT_EQ(out.substr(mark + 3), "\x1b[6;13HX");
}

TEST_F(TerminalOutputTest, AfterTheLastColumnTheNextPlaceIsAddressedAbsolutely) {
  Frame();
  Put(6, 79, "A", WHITE_ON_BLACK);
  Put(7, 0, "B", WHITE_ON_BLACK);
  EXPECT_EQ(Frame(CURSOR_HIDDEN, 7, 1), "\x1b[7;80HA\x1b[8;1HB");
}

TEST_F(TerminalOutputTest, TheCursorIsPlacedAndShapedShownOrHidden) {
  Frame();
  std::string shown = Frame(CURSOR_BLOCK, 9, 4);
  EXPECT_NE(shown.find("\x1b[10;5H"), std::string::npos);
  EXPECT_NE(shown.find(capabilities_.cursorVisible), std::string::npos);
  EXPECT_EQ(Frame(CURSOR_BLOCK, 9, 4), "") << "same place, same shape";
  Put(9, 4, "x", WHITE_ON_BLACK);
  EXPECT_EQ(Frame(CURSOR_BLOCK, 9, 5), "x") << "the character leaves the cursor where it belongs";
  EXPECT_EQ(Frame(CURSOR_HIDDEN, 20, 20), "\x1b[21;21H" + capabilities_.cursorHidden);
}

// Random writes of ASCII, kanji, ambiguous marks, frame bytes and broken halves in several
// attributes, frame after frame on a narrow and a wide terminal: the model always shows the cells.
TEST_F(TerminalOutputTest, AnyRunOfFramesLeavesTheTerminalShowingTheDrawnCells) {
  const uint16_t attributes[] = {WHITE_ON_BLACK, CYAN_ON_BLACK, 0x17, WHITE_ON_BLACK | REVERSE, 0x100 | 0x02, 0x400 | 0x07};
  struct Piece {
    uint8_t bytes[2];
    int length;
    bool pair;
  };
  const Piece pieces[] = {{{'a', 0}, 1, false},     {{'Z', 0}, 1, false},     {{' ', 0}, 1, false},
                          {{0x93, 0xFA}, 2, true},  {{0x81, 0x9C}, 2, true},  {{0x81, 0x9B}, 2, true},
                          {{0x95, 0}, 1, false},    {{0x96, 0}, 1, false},    {{0x93, 0}, 1, false}};
  for (AmbiguousWidth width : {AMBIGUOUS_NARROW, AMBIGUOUS_WIDE}) {
    ambiguous_ = width;
    ForgetShownScreen(shown_);
    ModelTerminal model(width == AMBIGUOUS_WIDE);
    std::mt19937 random(width == AMBIGUOUS_WIDE ? 7 : 3);
    for (int frame = 0; frame < 300; ++frame) {
      int writes = 1 + static_cast<int>(random() % 12);
      for (int k = 0; k < writes; ++k) {
        const Piece& piece = pieces[random() % (sizeof pieces / sizeof pieces[0])];
        int row = static_cast<int>(random() % SCREEN_ROWS);
        int column = static_cast<int>(random() % (SCREEN_COLUMNS - 1));
        uint16_t attr = attributes[random() % (sizeof attributes / sizeof attributes[0])];
        if (piece.pair) {
          PutPair(row, column, piece.bytes[0], piece.bytes[1], attr);
        } else {
          cells_[row][column] = Cell{piece.bytes[0], CELL_SINGLE, attr};
        }
      }
      // Now and then the whole screen is sent again, as after a command or a resize.
      if (frame % 97 == 96) ForgetShownScreen(shown_);
      int cursorRow = static_cast<int>(random() % SCREEN_ROWS), cursorColumn = static_cast<int>(random() % SCREEN_COLUMNS);
      CursorShape shape = frame % 5 == 0 ? CURSOR_UNDERLINE : CURSOR_HIDDEN;
      model.Feed(Frame(shape, cursorRow, cursorColumn));
      std::string what = std::string(width == AMBIGUOUS_WIDE ? "wide" : "narrow") + " frame " + std::to_string(frame);
      ExpectModelShowsGlyphs(model, what);
      if (HasFatalFailure()) return;
      ASSERT_EQ(model.CursorRow(), cursorRow + 1) << what;
      ASSERT_EQ(model.CursorColumn(), cursorColumn + 1) << what;
    }
  }
}

}  // namespace
