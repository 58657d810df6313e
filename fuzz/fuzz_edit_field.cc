// Fuzzes the field editor with random key codes: the text never exceeds its limit, the cursor
// never stands on a second byte, and on the screen it stays inside the field or on its bracket. A typed double-byte character always arrives as its two key
// codes in a row, as the keyboard hands it over.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "machine/headless.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "screen/edit_field.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  StartHeadless();
  int width = 1 + data[0] % 64;
  int limit = width + (data[1] >> 5) * 8;   // past the width the field shows a view of the text
  uint16_t exitKeys = static_cast<uint16_t>(data[1] & 0x1F) | EXIT_ESC;
  char text[256] = {};
  for (size_t i = 2; i + 1 < size; i += 2) {
    uint8_t scan = data[i], c = data[i + 1];
    PushKey(static_cast<KeyCode>(scan << 8 | c), scan & 1);
    if (IsSjisLead(c)) {
      uint8_t second = static_cast<uint8_t>(0x40 + (i + 2 < size ? data[i + 2] : 0) % (0xFC - 0x40 + 1));
      PushKey(CharKey(second == 0x7F ? 0x80 : second));
      ++i;
    }
  }
  PushKey(KC_ESC);
  int16_t cursor = -1;
  try {
    while (true) {
      KeyCode key = EditFieldWithLimit(2, 2, width, limit, exitKeys, cursor, text);
      size_t len = std::strlen(text);
      if (len > static_cast<size_t>(limit)) std::abort();
      int column = 0, row = 0;
      CursorPosition(&column, &row);
      if (column < 3 || column > 3 + width) std::abort();
      if (cursor < 0 || static_cast<size_t>(cursor) > len) std::abort();
      if (IsSecondByteAt(text, static_cast<size_t>(cursor))) std::abort();
      if (key == KC_ESC && KeysLeft() == 0) break;
    }
  } catch (const ScriptExhausted&) {
  }
  return 0;
}
