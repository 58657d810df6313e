// Control bytes of a text shown as escapes in messages.
#include "machine/visible_text.h"

#include <cstdint>

bool IsControlByte(char c) {
  // Where char is signed, a byte such as 0x83 would be negative and pass the test below 0x20.
  uint8_t byte = static_cast<uint8_t>(c);
  return byte < 0x20 || byte == 0x7F;
}

std::string VisibleControls(std::string_view text) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    if (!IsControlByte(c)) {
      shown += c;
      continue;
    }
    uint8_t byte = static_cast<uint8_t>(c);
    shown += "\\x";
    // High half first: 0x1b gives index 1, then 11, which is "1b".
    shown += HEX[byte >> 4];
    shown += HEX[byte & 0x0F];
  }
  return shown;
}

bool HasControls(std::string_view text) {
  for (char c : text) {
    if (IsControlByte(c)) return true;
  }
  return false;
}
