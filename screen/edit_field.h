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

// The same for a text that may be longer than its field: typing takes the text up to `limit`
// bytes (not less than `width`), and a text longer than the field is edited whole in a view of it
// that follows the cursor (screen/field_view.h). The buffer holds at least `limit` + 1 bytes and
// the text's own length + 1.
KeyCode EditFieldWithLimit(int x, int y, int width, int limit, uint16_t exitKeys, int16_t& cursor, char* text,
                           const RefusedChar* refused = nullptr);
