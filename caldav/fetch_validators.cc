// The validators as three lines of text: the address, "etag VALUE" and "last-modified VALUE".
#include "caldav/fetch_validators.h"

#include <filesystem>
#include <vector>

#include "machine/dos_text.h"
#include "schedule_file/record_path.h"
#include "system/file_replace.h"

namespace {

// The space is part of the prefix: from `etag "a1"` the value is `"a1"`, quotes included.
constexpr std::string_view ETAG = "etag ";
constexpr std::string_view LAST_MODIFIED = "last-modified ";

// What follows `prefix` in `line`, or nullptr when it does not start so.
const char* After(const std::string& line, std::string_view prefix) {
  // A line shorter than `prefix` simply fails to match. The pointer goes into `line` itself, so it
  // lasts only as long as that string.
  return line.compare(0, prefix.size(), prefix) == 0 ? line.c_str() + prefix.size() : nullptr;
}

}  // namespace

FetchValidators ReadFetchValidators(const std::string& schedulePath, const std::string& address) {
  FetchValidators kept;
  std::error_code error;
  std::vector<TextLine> lines;
  // A record counts only with exactly three lines and the very same address.
  if (!std::filesystem::exists(schedulePath, error) ||
      !ReadTextLines(RecordPath(schedulePath, FETCH_VALIDATORS_NAME), lines) || lines.size() != 3 ||
      lines[0].text != address) {
    return kept;
  }
  const char* etag = After(lines[1].text, ETAG);
  const char* lastModified = After(lines[2].text, LAST_MODIFIED);
  // Null means a wrong prefix; a value left empty comes back as "" and passes.
  if (etag == nullptr || lastModified == nullptr) return kept;
  // Copies both values into strings before `lines`, which they point into, is destroyed.
  return FetchValidators{address, etag, lastModified};
}

int WriteFetchValidators(const std::string& schedulePath, const FetchValidators& validators) {
  // Line order and prefixes must match what ReadFetchValidators checks.
  std::string text = validators.address + "\r\n" + std::string(ETAG) + validators.etag + "\r\n" +
                     std::string(LAST_MODIFIED) + validators.lastModified + "\r\n";
  return WriteWholeFile(RecordPath(schedulePath, FETCH_VALIDATORS_NAME), text);
}
