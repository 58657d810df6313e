// Tests of what the terminal shows for each column of a console row.
#include "terminal/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>

#include "tests/terminal/utf8_locale_test.h"

namespace {

// Rows are built cell by cell: a string of bytes with a marker of the kind of each cell
// ('s' single, 'l' lead, 't' trail), padded with blanks to the full width.
struct Row {
  Cell cells[SCREEN_COLUMNS];
  Glyph glyphs[SCREEN_COLUMNS];
};

void Fill(Row& row, std::string_view bytes, std::string_view kinds, uint16_t attr = 0x0F,
          AmbiguousWidth ambiguous = AMBIGUOUS_NARROW) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    CellKind kind = kinds[i] == 'l' ? CELL_LEAD : kinds[i] == 't' ? CELL_TRAIL : CELL_SINGLE;
    row.cells[i] = Cell{static_cast<uint8_t>(bytes[i]), kind, attr};
  }
  RowGlyphs(row.cells, row.glyphs, ambiguous);
}

// The terminal column where each console column's glyph starts, counting the widths shown.
int TerminalColumnOf(const Row& row, int column) {
  int shown = 0;
  for (int c = 0; c < column; ++c) shown += row.glyphs[c].width;
  return shown;
}

using TerminalGlyphsTest = Utf8LocaleTest;

TEST_F(TerminalGlyphsTest, FrameBytesShowAsBoxDrawingAndJapaneseBesideThemAsWideCharacters) {
  Row row;
  // Top of a frame, then 日本 (0x93FA 0x967B) and a half-width katakana ｱ (0xB1).
  Fill(row, "\x9c\x95\x95\x9d\x93\xfa\x96\x7b\xb1", "ssssltlts");
  std::wstring shown;
  for (int c = 0; c < 9; ++c) {
    if (row.glyphs[c].width != 0) shown += row.glyphs[c].ch;
  }
  EXPECT_EQ(shown, L"┌──┐日本ｱ");
  EXPECT_EQ(row.glyphs[4].width, 2);
  EXPECT_EQ(row.glyphs[5].width, 0);
  EXPECT_EQ(TerminalColumnOf(row, 8), 8);
}

TEST_F(TerminalGlyphsTest, FrameBytesAreNeverPairedWithTheByteAfterThem) {
  Row row;
  // A vertical line (0x96) printed single-byte right before a double-byte character.
  Fill(row, "\x96\x93\xfa\x96", "slts");
  EXPECT_EQ(row.glyphs[0].ch, L'│');
  EXPECT_EQ(row.glyphs[1].ch, L'日');
  EXPECT_EQ(row.glyphs[3].ch, L'│');
}

TEST_F(TerminalGlyphsTest, InvalidBytesAndUncoveredHalvesKeepTheirOwnColumnsAndNothingShifts) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string kinds;
    wchar_t shown;   // what each of the columns before the X shows
  };
  const Case cases[] = {
      {"trail cell whose lead a box covers", "\x7b", "t", L' '},
      {"lead cell whose trail a box covers", "\x93", "l", L' '},
      {"pair without a character", "\x85\x40", "lt", GLYPH_REPLACEMENT},
      {"single cell holding a lead byte that is no frame byte", "\x88", "s", GLYPH_REPLACEMENT},
      {"control byte", "\x07", "s", GLYPH_REPLACEMENT},
  };
  for (const Case& c : cases) {
    Row row;
    Fill(row, c.bytes + "X\x93\xfa" + "Y", c.kinds + "sl" + "t" + "s", 0x20E);
    int x = static_cast<int>(c.bytes.size());
    for (int k = 0; k < x; ++k) EXPECT_EQ(row.glyphs[k], (Glyph{c.shown, 0x20E, 1})) << c.what;
    EXPECT_EQ(row.glyphs[x].ch, L'X') << c.what;
    EXPECT_EQ(TerminalColumnOf(row, x), x) << c.what;
    EXPECT_EQ(row.glyphs[x + 1].ch, L'日') << c.what;
    EXPECT_EQ(TerminalColumnOf(row, x + 3), x + 3) << c.what;
    EXPECT_EQ(row.glyphs[x + 3].ch, L'Y') << c.what;
    EXPECT_EQ(TerminalColumnOf(row, SCREEN_COLUMNS), SCREEN_COLUMNS) << c.what;
  }
}

TEST_F(TerminalGlyphsTest, LeadCellInTheLastColumnShowsAsABlank) {
  Row row;
  row.cells[SCREEN_COLUMNS - 1] = Cell{0x93, CELL_LEAD, 0x0F};
  RowGlyphs(row.cells, row.glyphs, AMBIGUOUS_NARROW);
  EXPECT_EQ(row.glyphs[SCREEN_COLUMNS - 1].ch, L' ');
  EXPECT_EQ(TerminalColumnOf(row, SCREEN_COLUMNS), SCREEN_COLUMNS);
}

TEST_F(TerminalGlyphsTest, DoubleByteCharacterShownNarrowKeepsABlankBesideIt) {
  Row row;
  // ○ (0x819B) is one column wide on a terminal; its second column stays a blank.
  Fill(row, "\x81\x9bZ", "lts", 0x20E);
  EXPECT_EQ(row.glyphs[0].ch, L'○');
  EXPECT_EQ(row.glyphs[0].width, 1);
  EXPECT_EQ(row.glyphs[1], (Glyph{L' ', 0x20E, 1}));
  EXPECT_EQ(TerminalColumnOf(row, 2), 2);
}

TEST_F(TerminalGlyphsTest, EachGlyphKeepsTheAttributeOfItsCell) {
  Row row;
  Fill(row, "a", "s", 0x04);
  Fill(row, "\x93\xfa", "lt", 0x20E);
  row.cells[2] = Cell{'b', CELL_SINGLE, 0x10F};
  RowGlyphs(row.cells, row.glyphs, AMBIGUOUS_NARROW);
  EXPECT_EQ(row.glyphs[0].attr, 0x20E);
  EXPECT_EQ(row.glyphs[2], (Glyph{L'b', 0x10F, 1}));
  EXPECT_EQ(row.glyphs[3], (Glyph{L' ', CONSOLE_OWN_ATTRIBUTE, 1}));
}

// What the glyphs of a row show, a covered column as nothing.
std::wstring Shown(const Row& row, int columns) {
  std::wstring shown;
  for (int c = 0; c < columns; ++c) {
    if (row.glyphs[c].width != 0) shown += row.glyphs[c].ch;
  }
  return shown;
}

// The columns a terminal gives a character: the ambiguous ones of these cases take two on a wide
// terminal.
int ColumnsOnTerminal(wchar_t ch, AmbiguousWidth ambiguous) {
  bool isAmbiguous = std::wstring_view(L"┌─┐│└┘●→○\xFFFD").find(ch) != std::wstring_view::npos;
  return ambiguous == AMBIGUOUS_WIDE && isAmbiguous ? 2 : wcwidth(ch);
}

TEST_F(TerminalGlyphsTest, EachTerminalWidthGetsGlyphsThatKeepEveryColumnInPlace) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string kinds;
    std::wstring narrow;
    std::wstring wide;
  };
  const Case cases[] = {
      {"frame corners and lines", "\x9c\x95\x9d\x96\x9e\x95\x9f", "sssssss", L"┌─┐│└─┘", L"+-+|+-+"},
      {"the editor's row mark ● (0x819C)", "\x81\x9c", "lt", L"● ", L"●"},
      {"the help's arrow → (0x81A8)", "[P]\x81\xa8[E]", "sssltsss", L"[P]→ [E]", L"[P]→[E]"},
      {"Shift-JIS ○ (0x819B)", "\x81\x9b", "lt", L"○ ", L"○"},
      {"a kanji is wide on every terminal", "\x93\xfa", "lt", L"日", L"日"},
      {"half-width katakana and ASCII stay single", "\xb1" "A", "ss", L"ｱA", L"ｱA"},
      {"the replacement of a byte pair that is no character", "\x85\x40", "lt", L"\xFFFD\xFFFD", L"??"},
      {"the trail cell left of a covered character", "\x7b", "t", L" ", L" "},
  };
  for (const Case& c : cases) {
    for (AmbiguousWidth ambiguous : {AMBIGUOUS_NARROW, AMBIGUOUS_WIDE}) {
      Row row;
      Fill(row, c.bytes + "Z", c.kinds + "s", 0x0F, ambiguous);
      int z = static_cast<int>(c.bytes.size());
      const char* terminal = ambiguous == AMBIGUOUS_WIDE ? " (wide)" : " (narrow)";
      EXPECT_EQ(Shown(row, z), ambiguous == AMBIGUOUS_WIDE ? c.wide : c.narrow) << c.what << terminal;
      // Every glyph takes on the terminal the columns it is given, counted as that terminal does.
      int drawn = 0;
      for (int k = 0; k < z; ++k) {
        const Glyph& glyph = row.glyphs[k];
        if (glyph.width == 0) continue;
        int columns = ColumnsOnTerminal(glyph.ch, ambiguous);
        EXPECT_EQ(glyph.width, columns) << c.what << terminal;
        drawn += columns;
      }
      EXPECT_EQ(drawn, z) << c.what << terminal;
      EXPECT_EQ(row.glyphs[z].ch, L'Z') << c.what << terminal;
      EXPECT_EQ(TerminalColumnOf(row, z), z) << c.what << terminal;
    }
  }
}

TEST_F(TerminalGlyphsTest, OnlyAmbiguousCharactersShownOverTwoColumnsAreBeyondWhatCursesCounts) {
  Row row;
  Fill(row, "\x81\x9c\x93\xfa\x95", "ltlts", 0x0F, AMBIGUOUS_WIDE);
  EXPECT_TRUE(DrawnWiderThanCounted(row.glyphs[0]));    // ●
  EXPECT_FALSE(DrawnWiderThanCounted(row.glyphs[2]));   // 日
  EXPECT_FALSE(DrawnWiderThanCounted(row.glyphs[4]));   // -
  Fill(row, "\x81\x9c", "lt", 0x0F, AMBIGUOUS_NARROW);
  EXPECT_FALSE(DrawnWiderThanCounted(row.glyphs[0]));
}

}  // namespace
