// A match checked character by character; the file scanned piece by piece for the needle's bytes
// and each line they stand in checked by that one rule.
#include "schedule_file/line_find.h"

#include <algorithm>
#include <cstring>

#include "machine/dos_text.h"
#include "machine/sjis.h"

namespace {

// Bytes read at a time: large enough that the reads cost little next to the scan.
constexpr uint64_t FIND_PIECE_BYTES = 1 << 20;

// The first line of [first, last) whose text contains the needle; NOT_FOUND for none.
int FindInLines(const std::string& path, const std::vector<uint64_t>& starts, int first, int last,
                std::string_view needle) {
  std::string bytes;
  while (first < last) {
    // Whole lines of about a piece's length, one line at least.
    uint64_t from = starts[first];
    auto beyond = std::upper_bound(starts.begin() + first + 1, starts.begin() + last + 1, from + FIND_PIECE_BYTES);
    int pieceEnd = std::max(first + 1, static_cast<int>(beyond - starts.begin()) - 1);
    if (!ReadFileRange(path, from, starts[pieceEnd] - from, bytes)) return NOT_FOUND;
    size_t at = 0;
    while (at < bytes.size()) {
      const void* hit = memmem(bytes.data() + at, bytes.size() - at, needle.data(), needle.size());
      if (hit == nullptr) break;
      uint64_t offset = from + (static_cast<const char*>(hit) - bytes.data());
      int line = static_cast<int>(std::upper_bound(starts.begin() + first, starts.begin() + pieceEnd, offset) -
                                  starts.begin()) - 1;
      TextSpan span = NextTextLine(bytes, starts[line] - from);
      if (LineTextContains(std::string_view(bytes).substr(span.start, span.length), needle)) return line;
      at = span.next;
    }
    first = pieceEnd;
  }
  return NOT_FOUND;
}

}  // namespace

bool LineTextContains(std::string_view line, std::string_view needle) {
  size_t comma = line.find(',');
  if (needle.empty() || comma == std::string_view::npos) return false;
  std::string_view text = line.substr(comma + 1);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  for (size_t at = 0; at + needle.size() <= text.size();) {
    if (text.compare(at, needle.size(), needle) == 0) return true;
    at += IsSjisLead(static_cast<uint8_t>(text[at])) ? 2 : 1;
  }
  return false;
}

int FindLineAfter(const std::string& path, const std::vector<uint64_t>& lineStarts, int from, std::string_view needle) {
  int lines = static_cast<int>(lineStarts.size()) - 1;
  if (lines <= 0 || needle.empty()) return NOT_FOUND;
  from = std::clamp(from, 0, lines - 1);
  int found = FindInLines(path, lineStarts, from + 1, lines, needle);
  return found != NOT_FOUND ? found : FindInLines(path, lineStarts, 0, from + 1, needle);
}
