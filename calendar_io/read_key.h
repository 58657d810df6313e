// The key of a VEVENT as read: a 128-bit hash (XXH3) of its unfolded lines after the key of what
// its reading depends on besides (the local time zone, the calendar's VTIMEZONEs before it).
#pragma once
#include <xxhash.h>

#include <string>
#include <string_view>

struct ReadKey {
  XXH128_hash_t hash = {0, 0};

  // 32 lower-case hex digits.
  std::string Text() const;
};

// The key of `text` read after what `before` stands for.
ReadKey NextKey(const ReadKey& before, std::string_view text);

// The key every calendar's events start from: the local time zone in use (TZ and the bytes of
// the zone file it names), which zoned and UTC times are taken to.
ReadKey LocalZoneKey();
