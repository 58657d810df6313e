// The key of a VEVENT as read: two independent 64-bit hashes of its unfolded lines and of what
// its reading depends on besides (the local time zone, the calendar's VTIMEZONEs before it).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct ReadKey {
  uint64_t fnv = 0xCBF29CE484222325ULL;   // FNV-1a
  uint64_t mix = 0x243F6A8885A308D3ULL;   // a multiply-rotate hash of its own

  void Add(std::string_view bytes);
  // 32 lower-case hex digits.
  std::string Text() const;
};

// The key every calendar's events start from: the local time zone in use (TZ and the bytes of
// the zone file it names), which zoned and UTC times are taken to.
ReadKey LocalZoneKey();
