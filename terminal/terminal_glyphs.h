// What each column of a console row shows on a Unicode terminal: Shift-JIS cells as wide
// characters, the frame bytes as box-drawing characters (or ASCII where the terminal draws
// those wide), the half of a character that something covered as a blank, and bytes that are no
// Shift-JIS as a replacement.
#pragma once
#include <cstdint>
#include "machine/text_console.h"

// The replacement shown for a byte that is no valid Shift-JIS.
constexpr wchar_t GLYPH_REPLACEMENT = 0xFFFD;

// How the terminal draws the East Asian "ambiguous" characters (○ ● → ─ and the like): one
// column, as the locale's wcwidth says, or two, as terminals set up for CJK fonts do.
enum AmbiguousWidth {
  AMBIGUOUS_NARROW,
  AMBIGUOUS_WIDE,
};

struct Glyph {
  wchar_t ch = L' ';
  uint16_t attr = CONSOLE_OWN_ATTRIBUTE;
  // Columns the character takes on the terminal: 1, 2 (it covers the next column too), or 0
  // for the column covered by the character before it.
  uint8_t width = 1;
};

constexpr bool operator==(const Glyph& a, const Glyph& b) {
  return a.ch == b.ch && a.attr == b.attr && a.width == b.width;
}

// The glyphs of one row of cells. Every column shows exactly one column's worth, so nothing in a
// row can shift what follows it. Widths follow wcwidth, so the locale's LC_CTYPE must be the
// terminal's (UTF-8), and `ambiguous` says how the terminal departs from it: on a wide terminal
// a single cell never shows an ambiguous character, and a double-byte character that wcwidth
// counts as one column covers both its cells.
void RowGlyphs(const Cell cells[SCREEN_COLUMNS], Glyph glyphs[SCREEN_COLUMNS], AmbiguousWidth ambiguous);

// Whether the terminal draws the glyph wider than wcwidth counts it: a terminal that counts the
// other way would leave the cursor elsewhere after it, so what follows is placed absolutely.
bool DrawnWiderThanCounted(const Glyph& glyph);
