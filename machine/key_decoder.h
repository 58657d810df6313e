// Decoding of the bytes a terminal sends for key presses into the keyboard's KeyCodes.
#pragma once
#include <cstddef>
#include <string_view>
#include "machine/key_code.h"

enum KeyDecodeStatus {
  KEY_DECODED,    // `keys` holds the key codes of the bytes used
  KEY_NEED_MORE,  // the bytes begin a sequence that is not complete yet; nothing is used
  KEY_SKIPPED,    // the bytes used are no key (unknown sequence, invalid or unconvertible text)
};

struct DecodedKey {
  KeyDecodeStatus status = KEY_SKIPPED;
  size_t used = 0;        // bytes taken from the front of the input
  int count = 0;          // key codes in `keys`: 1, or 2 for a double-byte Shift-JIS character
  KeyCode keys[2] = {0, 0};
  bool shift = false;     // SHIFT was held with the key
};

// Decodes the key at the front of `bytes` (which must not be empty). A lone ESC, an escape
// sequence cut short and a UTF-8 character cut short answer KEY_NEED_MORE: the caller waits a
// short while for more bytes and, when none come, asks DecodeKeyAfterTimeout.
DecodedKey DecodeKey(std::string_view bytes);

// The answer for bytes that DecodeKey found incomplete and that no more bytes followed in time:
// a lone ESC is the ESC key; a sequence cut short is skipped whole.
DecodedKey DecodeKeyAfterTimeout(std::string_view bytes);
