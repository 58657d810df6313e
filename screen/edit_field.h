// The one-line Shift-JIS field editor used by every form of both programs.
#pragma once
#include <cstdint>
#include "machine/key_code.h"

constexpr uint16_t EXIT_ESC = 1;
constexpr uint16_t EXIT_RETURN = 2;
constexpr uint16_t EXIT_TAB = 4;
constexpr uint16_t EXIT_UP = 8;
constexpr uint16_t EXIT_DOWN = 16;
// A left click anywhere ends the edit with KC_MOUSE, the click in LastMouseEvent; other mouse
// reports are dropped. Without it every mouse report is dropped.
constexpr uint16_t EXIT_CLICK = 32;

// A character a field does not take, and the words shown on line 25 when it is typed (until the
// next key).
struct RefusedChar {
  uint8_t byte;
  const char* message;   // Shift-JIS
};

// Edits the NUL-terminated `text` (buffer of at least width + 1 bytes) in the field whose opening
// bracket is at window position (x, y). `cursor` is the byte offset to start at (-1 or past the
// end: the end) and receives where the cursor stood. Returns the exit key that ended the edit.
// With `refused`, that character is never put into the text.
KeyCode EditField(int x, int y, int width, uint16_t exitKeys, int16_t& cursor, char* text,
                  const RefusedChar* refused = nullptr);
