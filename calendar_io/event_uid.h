// The UID the export gives the event of a schedule line, and the line a UID of that scheme names,
// so that calendars that took the export keep their events and an import of it finds its lines.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The hash the UID carries of a line (without its line end) and of a file's identity.
uint64_t UidHash(std::string_view bytes);

// The UID of `line` (without its line end), the `sameBefore`th equal line before it in the file
// of `fileIdentity` (ScheduleIdentity's).
std::string EventUid(std::string_view line, int sameBefore, std::string_view fileIdentity);

// What an export's UID names: a line by its hash and its count among equal lines before it, in
// the file of the identity of `fileHash`.
struct UidLine {
  uint64_t lineHash = 0;
  int sameBefore = 0;
  uint64_t fileHash = 0;
};

// True when `uid` is of the export's scheme.
bool ReadEventUid(std::string_view uid, UidLine* named);

// The hashes of the file identities a UID of an export of the schedule may carry: of `identity`
// (what ScheduleIdentity gives now, or empty), and of what exports named it by before it kept an
// identity: its absolute path now and when the identity was made.
std::vector<uint64_t> OwnFileHashes(std::string_view identity, const std::string& schedulePath);
