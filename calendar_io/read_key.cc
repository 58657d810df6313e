// Hashing a VEVENT's lines as read, so that an event read before is known without parsing it.
#include "calendar_io/read_key.h"

// The hash's state on the stack: no allocation for each event.
#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <cstdlib>

#include "machine/dos_text.h"

std::string ReadKey::Text() const {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string text(32, '0');
  for (int i = 0; i < 16; i++) {
    text[15 - i] = DIGITS[(hash.high64 >> (4 * i)) & 15];
    text[31 - i] = DIGITS[(hash.low64 >> (4 * i)) & 15];
  }
  return text;
}

ReadKey NextKey(const ReadKey& before, std::string_view text) {
  XXH3_state_t state;
  XXH3_INITSTATE(&state);
  XXH3_128bits_reset(&state);
  XXH3_128bits_update(&state, &before.hash, sizeof before.hash);
  XXH3_128bits_update(&state, text.data(), text.size());
  return ReadKey{XXH3_128bits_digest(&state)};
}

ReadKey LocalZoneKey() {
  const char* tz = std::getenv("TZ");
  std::string name = tz != nullptr ? tz : "";
  std::string said = (tz != nullptr ? "TZ=" + name : "no TZ") + "\n";
  if (!name.empty() && name[0] == ':') name.erase(0, 1);
  std::string file = tz == nullptr || name.empty() ? "/etc/localtime"
                     : name[0] == '/'              ? name
                                                   : "/usr/share/zoneinfo/" + name;
  // A TZ of rules (JST-9) names no file; what it says is in the key already.
  std::string bytes;
  if (!ReadFileBytes(file, bytes)) bytes.clear();
  return NextKey(ReadKey{}, said + bytes);
}
