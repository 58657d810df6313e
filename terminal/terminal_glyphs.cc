// The glyphs of console cells on a Unicode terminal, converted from Shift-JIS through iconv.
#include "terminal/terminal_glyphs.h"

#include <iconv.h>

#include <cwchar>

namespace {

// The PC-98 ruled-line bytes of frames, printed as single bytes, and their box-drawing roles;
// a terminal that draws box drawing two columns wide gets ASCII of one column instead.
struct FrameGlyph {
  uint8_t byte;
  wchar_t ch;
  wchar_t ascii;
};
constexpr FrameGlyph FRAME_GLYPHS[] = {
    {0x95, 0x2500, L'-'}, {0x96, 0x2502, L'|'}, {0x9C, 0x250C, L'+'},
    {0x9D, 0x2510, L'+'}, {0x9E, 0x2514, L'+'}, {0x9F, 0x2518, L'+'},
};

// The Shift-JIS bytes as exactly one character, or 0 when they are no (single) character.
wchar_t SjisChar(const char* bytes, size_t length) {
  static iconv_t cd = iconv_open("WCHAR_T", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  wchar_t out[2] = {0, 0};
  char* source = const_cast<char*>(bytes);
  size_t sourceLeft = length;
  char* target = reinterpret_cast<char*>(out);
  size_t targetLeft = sizeof out;
  size_t result = iconv(cd, &source, &sourceLeft, &target, &targetLeft);
  bool one = result != static_cast<size_t>(-1) && sourceLeft == 0 && targetLeft == sizeof(wchar_t);
  return one ? out[0] : 0;
}

wchar_t SingleChar(uint8_t byte, AmbiguousWidth ambiguous) {
  if (byte >= 0x20 && byte <= 0x7E) return byte;
  for (const FrameGlyph& frame : FRAME_GLYPHS) {
    if (frame.byte == byte) return ambiguous == AMBIGUOUS_WIDE ? frame.ascii : frame.ch;
  }
  if (byte >= 0xA1 && byte <= 0xDF) {
    char katakana = static_cast<char>(byte);
    return SjisChar(&katakana, 1);
  }
  return 0;
}

// U+FFFD is itself ambiguous, so a wide terminal gets the ASCII stand-in.
Glyph Replacement(uint16_t attr, AmbiguousWidth ambiguous) {
  static const wchar_t replacement = wcwidth(GLYPH_REPLACEMENT) == 1 ? GLYPH_REPLACEMENT : L'?';
  return Glyph{ambiguous == AMBIGUOUS_WIDE ? L'?' : replacement, attr, 1};
}

Glyph Narrow(wchar_t ch, uint16_t attr, AmbiguousWidth ambiguous) {
  bool printableAscii = ch >= 0x20 && ch < 0x7F;
  return printableAscii || (ch != 0 && wcwidth(ch) == 1) ? Glyph{ch, attr, 1} : Replacement(attr, ambiguous);
}

// A lead and trail cell: one wide character over both columns; a character the terminal shows
// one column wide keeps a blank beside it, so the columns after it stay in place. Every
// double-byte character that wcwidth counts as one column is an ambiguous one, which a wide
// terminal draws over both columns.
void PairGlyphs(const Cell& lead, const Cell& trail, AmbiguousWidth ambiguous, Glyph* glyphs) {
  char pair[2] = {static_cast<char>(lead.byte), static_cast<char>(trail.byte)};
  wchar_t ch = SjisChar(pair, 2);
  int width = ch != 0 ? wcwidth(ch) : -1;
  if (width == 2 || (width == 1 && ambiguous == AMBIGUOUS_WIDE)) {
    glyphs[0] = Glyph{ch, lead.attr, 2};
    glyphs[1] = Glyph{0, lead.attr, 0};
  } else if (width == 1) {
    glyphs[0] = Glyph{ch, lead.attr, 1};
    glyphs[1] = Glyph{L' ', lead.attr, 1};
  } else {
    glyphs[0] = Replacement(lead.attr, ambiguous);
    glyphs[1] = Replacement(trail.attr, ambiguous);
  }
}

}  // namespace

void RowGlyphs(const Cell cells[SCREEN_COLUMNS], Glyph glyphs[SCREEN_COLUMNS], AmbiguousWidth ambiguous) {
  int column = 0;
  while (column < SCREEN_COLUMNS) {
    const Cell& cell = cells[column];
    if (cell.kind == CELL_LEAD && column + 1 < SCREEN_COLUMNS && cells[column + 1].kind == CELL_TRAIL) {
      PairGlyphs(cell, cells[column + 1], ambiguous, &glyphs[column]);
      column += 2;
      continue;
    }
    // The half left of a character that something was drawn over shows as a blank: what the
    // terminal shows there is nothing, not a broken byte.
    glyphs[column] = cell.kind == CELL_SINGLE ? Narrow(SingleChar(cell.byte, ambiguous), cell.attr, ambiguous)
                                              : Glyph{L' ', cell.attr, 1};
    ++column;
  }
}

bool DrawnWiderThanCounted(const Glyph& glyph) { return glyph.width == 2 && wcwidth(glyph.ch) == 1; }
