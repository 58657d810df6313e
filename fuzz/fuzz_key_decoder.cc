// Fuzzes the terminal key decoder on random bytes: every answer uses bytes it was given, makes
// progress, and hands over only whole Shift-JIS characters.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "machine/key_decoder.h"
#include "machine/sjis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  while (!bytes.empty()) {
    DecodedKey key = DecodeKey(bytes);
    if (key.status == KEY_NEED_MORE) key = DecodeKeyAfterTimeout(bytes);
    if (key.status == KEY_NEED_MORE || key.used == 0 || key.used > bytes.size()) std::abort();
    if (key.status == KEY_DECODED) {
      if (key.count < 1 || key.count > 2) std::abort();
      if (key.count == 2 && !(IsSjisLead(KeyChar(key.keys[0])) && IsSjisTrail(KeyChar(key.keys[1])))) std::abort();
      if (key.count == 1 && IsSjisLead(KeyChar(key.keys[0])) && (key.keys[0] >> 8) == 0) std::abort();
    }
    bytes.remove_prefix(key.used);
  }
  return 0;
}
