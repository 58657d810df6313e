// The export's UID scheme: "<line hash>-<count>-<file hash>@planedt", both hashes FNV-1a in 16
// hexadecimal digits; the file's is of the identity kept beside it, or of its path in exports
// made before it kept one.
#include "calendar_io/event_uid.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "schedule_file/schedule_identity.h"

namespace {

// Makes UIDs for schedule lines and takes them apart again. EventUid hashes the line and the
// file's identity and puts the count between them; ReadEventUid gives back only the hashes, so a
// caller finds the line by comparing hashes, with OwnFileHashes for the file part. EventUid's
// format spells out the width and the domain itself, so a change to either constant must be made
// there too.
constexpr std::string_view UID_DOMAIN = "@planedt";
constexpr size_t HASH_DIGITS = 16;

// Takes lower-case digits only, as EventUid writes them; 16 of them just fill 64 bits.
bool ReadHex(std::string_view text, uint64_t* value) {
  if (text.size() != HASH_DIGITS) return false;
  *value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    *value = *value * 16 + static_cast<uint64_t>(digit);
  }
  return true;
}

}  // namespace

uint64_t UidHash(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ULL;
  for (char c : bytes) {
    // Unsigned first, or a Shift-JIS byte above 0x7F would be sign-extended where char is signed.
    hash ^= static_cast<uint8_t>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::string EventUid(std::string_view line, int sameBefore, std::string_view fileIdentity) {
  char uid[96];
  std::snprintf(uid, sizeof uid, "%016" PRIx64 "-%d-%016" PRIx64 "@planedt", UidHash(line), sameBefore,
                UidHash(fileIdentity));
  return uid;
}

bool ReadEventUid(std::string_view uid, UidLine* named) {
  if (!uid.ends_with(UID_DOMAIN)) return false;
  uid.remove_suffix(UID_DOMAIN.size());
  // At least 35 characters: two hashes, two dashes and one digit, which also keeps both indexes
  // inside the text.
  if (uid.size() < 2 * HASH_DIGITS + 3 || uid[HASH_DIGITS] != '-' || uid[uid.size() - HASH_DIGITS - 1] != '-') {
    return false;
  }
  if (!ReadHex(uid.substr(uid.size() - HASH_DIGITS), &named->fileHash)) return false;
  if (!ReadHex(uid.substr(0, HASH_DIGITS), &named->lineHash)) return false;
  std::string_view count = uid.substr(HASH_DIGITS + 1, uid.size() - 2 * HASH_DIGITS - 2);
  // Nine digits at most, so that the sum below fits an int.
  if (count.empty() || count.size() > 9) return false;
  named->sameBefore = 0;
  for (char c : count) {
    if (c < '0' || c > '9') return false;
    named->sameBefore = named->sameBefore * 10 + (c - '0');
  }
  return true;
}

std::vector<uint64_t> OwnFileHashes(std::string_view identity, const std::string& schedulePath) {
  std::vector<uint64_t> hashes;
  auto add = [&hashes](std::string_view name) {
    if (!name.empty() && std::find(hashes.begin(), hashes.end(), UidHash(name)) == hashes.end()) hashes.push_back(UidHash(name));
  };
  add(identity);
  add(ScheduleRealPath(schedulePath));
  add(ReadScheduleIdentity(schedulePath).madeAt);
  return hashes;
}
