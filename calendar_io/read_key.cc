// Hashing a VEVENT's lines as read, so that an event read before is known without parsing it.
#include "calendar_io/read_key.h"

#include <cstdlib>

#include "machine/dos_text.h"

void ReadKey::Add(std::string_view bytes) {
  uint64_t a = fnv, b = mix;
  for (unsigned char c : bytes) {
    a = (a ^ c) * 0x100000001B3ULL;
    b = (b ^ c) * 0x9E3779B97F4A7C15ULL;
    b = (b << 29) | (b >> 35);
  }
  fnv = a;
  mix = b;
}

std::string ReadKey::Text() const {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string text(32, '0');
  for (int i = 0; i < 16; i++) {
    text[15 - i] = DIGITS[(fnv >> (4 * i)) & 15];
    text[31 - i] = DIGITS[(mix >> (4 * i)) & 15];
  }
  return text;
}

ReadKey LocalZoneKey() {
  ReadKey key;
  const char* tz = std::getenv("TZ");
  std::string name = tz != nullptr ? tz : "";
  key.Add(tz != nullptr ? "TZ=" + name : "no TZ");
  key.Add("\n");
  if (!name.empty() && name[0] == ':') name.erase(0, 1);
  std::string file = tz == nullptr || name.empty() ? "/etc/localtime"
                     : name[0] == '/'              ? name
                                                   : "/usr/share/zoneinfo/" + name;
  // A TZ of rules (JST-9) names no file; what it says is in the key already.
  std::string bytes;
  if (ReadFileBytes(file, bytes) == 0) key.Add(bytes);
  return key;
}
