// The UID the export gives the event of a schedule line, and the line a UID of that scheme names,
// so that calendars that took the export keep their events and an import of it finds its lines.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The hash the UID carries of a line (without its line end) and of a file's identity.
uint64_t UidHash(std::string_view bytes);

// The UID of `line` (without its line end), the `sameBefore`th equal line before it in the file
// of `fileIdentity` (its absolute path).
std::string EventUid(std::string_view line, int sameBefore, std::string_view fileIdentity);

// What an export's UID names: a line by its hash and its count among equal lines before it.
struct UidLine {
  uint64_t lineHash = 0;
  int sameBefore = 0;
};

// True when `uid` is of the export's scheme for the file of `fileHash` (UidHash of its identity).
bool ReadEventUid(std::string_view uid, uint64_t fileHash, UidLine* named);
