// Loading the window: skip to the block, keep 55 lines split at their first comma, count the rest.
#include "planedt/line_window.h"

#include "planedt/temp_rewrite.h"
#include "machine/dos_text.h"

int LoadLineWindow(const std::string& path, int block, LineWindow& window) {
  for (ScheduleLine& slot : window.slots) slot = ScheduleLine{};
  window.lineCount = 0;
  PieceReader reader;
  if (OpenPieceReader(path, reader) != 0) return 1;
  long first = static_cast<long>(block) * BLOCK_LINES;
  long count = 0;
  std::string piece;
  while (ReadPiece(reader, WHOLE_LINE, piece) == 0) {
    long slot = count - first;
    if (slot >= 0 && slot < WINDOW_SLOTS) window.slots[slot] = SplitScheduleLine(piece);
    ++count;
  }
  window.lineCount = static_cast<int>(count);
  if (ClosePieceReader(reader) != 0) {
    for (ScheduleLine& slot : window.slots) slot = ScheduleLine{};
    window.lineCount = 0;
    return 1;
  }
  return 0;
}
