// Fuzzes the field editor with random key codes: the text never exceeds its width, never holds
// half a double-byte character at its end, and the cursor never stands on a second byte.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "machine/headless.h"
#include "machine/sjis.h"
#include "screen/edit_field.h"

namespace {

bool EndsWithHalfCharacter(const char* text) {
  size_t len = std::strlen(text);
  size_t i = 0;
  while (i < len) i += IsSjisLead(static_cast<uint8_t>(text[i])) ? 2 : 1;
  return i > len;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  StartHeadless();
  int width = 1 + data[0] % 64;
  uint16_t exitKeys = static_cast<uint16_t>(data[1] & 0x1F) | EXIT_ESC;
  char text[256] = {};
  for (size_t i = 2; i + 1 < size; i += 2) PushKey(static_cast<KeyCode>(data[i] << 8 | data[i + 1]), data[i] & 1);
  PushKey(KC_ESC);
  int16_t cursor = -1;
  try {
    while (true) {
      KeyCode key = EditField(2, 2, width, exitKeys, cursor, text);
      size_t len = std::strlen(text);
      if (len > static_cast<size_t>(width)) std::abort();
      if (cursor < 0 || static_cast<size_t>(cursor) > len) std::abort();
      if (IsSecondByteAt(text, static_cast<size_t>(cursor))) std::abort();
      if (EndsWithHalfCharacter(text)) std::abort();
      if (key == KC_ESC && KeysLeft() == 0) break;
    }
  } catch (const ScriptExhausted&) {
  }
  return 0;
}
