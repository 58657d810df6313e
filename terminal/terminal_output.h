// The bytes that bring the terminal from the picture it shows to the one drawn: only the cells
// that changed, the shortest cursor moves, and attribute codes only where the attribute in force
// is not the one wanted. Kept apart from the terminal itself, so that the bytes are tested as such.
#pragma once
#include <string>
#include "terminal/terminal_glyphs.h"
#include "machine/text_console.h"

// The terminfo capabilities the output is made of, from the entry loaded now. Strings without
// parameters are kept with their padding already worked out.
struct OutputCapabilities {
  std::string clear;              // the whole screen blank, the cursor home
  std::string normal;             // every attribute off (sgr0)
  std::string blink, reverse, underline;
  const char* foreground = nullptr;  // setaf and setab: both, or no colours at all
  const char* background = nullptr;
  const char* moveTo = nullptr;    // cup
  const char* toColumn = nullptr;  // hpa
  const char* left = nullptr;      // cub
  const char* right = nullptr;     // cuf
  std::string leftOne;             // cub1
  std::string carriageReturn;      // cr
  std::string cursorHidden, cursorNormal, cursorVisible;  // civis, cnorm, cvvis
  const char* cursorStyle = nullptr;  // Ss (DECSCUSR), when the terminal can change the style
  std::string audibleBell;         // bel; empty when the terminal has none
};

// False when the entry cannot address the cursor or clear the screen: no full-screen use then.
bool ReadOutputCapabilities(OutputCapabilities* capabilities);

// What the terminal shows as far as the output has told it.
struct ShownScreen {
  Glyph glyphs[SCREEN_ROWS][SCREEN_COLUMNS];
  bool valid = false;          // false: the screen is unknown; the next frame clears it first
  int row = -1, column = -1;   // the terminal's cursor, from 0; -1: not known
  int attr = -1;               // the console attribute in force; -1: not known
  int cursorShape = -1;        // -1: not sent yet
};

// Forgets what the terminal shows (after a command, a stop or a resize): the next frame clears
// the screen and sends every cell, the cursor's place, its shape and the attribute.
void ForgetShownScreen(ShownScreen& shown);

// The screen blank in normal attributes. The next frame then sends every cell.
void AppendClear(ShownScreen& shown, const OutputCapabilities& capabilities, std::string& out);

// The changed glyphs of one row (every glyph, after a clear).
void AppendRowChanges(int row, const Glyph glyphs[SCREEN_COLUMNS], ShownScreen& shown,
                      const OutputCapabilities& capabilities, std::string& out);

// The cursor's place (from 0) and shape. A hidden cursor is placed too: what is written after the
// program, as by a shell after it ended without a word, starts there.
void AppendCursor(int row, int column, CursorShape shape, ShownScreen& shown,
                  const OutputCapabilities& capabilities, std::string& out);

// Text at a place in normal attributes with the cursor hidden (the notice of too small a
// terminal); the screen counts as unknown afterwards.
void AppendNotice(const char* text, int width, ShownScreen& shown, const OutputCapabilities& capabilities,
                  std::string& out);
