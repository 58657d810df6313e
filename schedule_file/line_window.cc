// Loading the window: the line starts of the whole file once, then the 55 lines of a block read
// from where the index says they are, each split at its first comma.
#include "schedule_file/line_window.h"

#include <algorithm>

#include "machine/dos_text.h"
#include "system/free_memory.h"

namespace {

void ClearSlots(LineWindow& window) {
  for (ScheduleLine& slot : window.slots) slot = ScheduleLine{};
}

}  // namespace

bool LoadLineWindow(const std::string& path, int block, LineWindow& window) {
  std::vector<uint64_t> starts;
  if (!IndexTextLines(path, starts)) {
    ClearSlots(window);
    window.lineStarts.assign(1, 0);
    window.lineCount = 0;
    return false;
  }
  window.lineStarts = std::move(starts);
  window.lineCount = static_cast<int>(window.lineStarts.size() - 1);
  // A rewrite of a large file (the sort above all) has just freed its buffers.
  ReturnFreedMemory();
  return MoveLineWindow(path, block, window);
}

bool MoveLineWindow(const std::string& path, int block, LineWindow& window) {
  if (window.lineStarts.empty()) return LoadLineWindow(path, block, window);
  ClearSlots(window);
  size_t lines = window.lineStarts.size() - 1;
  size_t first = std::min(static_cast<size_t>(block) * BLOCK_LINES, lines);
  size_t last = std::min(first + WINDOW_SLOTS, lines);
  uint64_t from = window.lineStarts[first];
  std::string bytes;
  if (!ReadFileRange(path, from, window.lineStarts[last] - from, bytes)) return false;
  size_t at = 0;
  for (int slot = 0; slot < WINDOW_SLOTS && at < bytes.size(); ++slot) {
    TextSpan line = NextTextLine(bytes, at);
    std::string read = bytes.substr(line.start, line.length);
    if (line.ended) read.push_back('\n');
    window.slots[slot] = SplitScheduleLine(read);
    at = line.next;
  }
  return true;
}
