// The arena's lines, their hash, and the schedule read into an arena.
#include "schedule_file/line_arena.h"

#include <xxhash.h>

#include "machine/dos_text.h"

// Packs lines end to end into one byte string with 32-bit end offsets; the size is checked before
// anything is appended, so a refused line leaves the arena as it was.
bool LineArena::Add(std::string_view text) {
  if (ends.size() >= UINT32_MAX || bytes.size() + text.size() > UINT32_MAX) return false;
  bytes.append(text);
  ends.push_back(static_cast<uint32_t>(bytes.size()));
  return true;
}

size_t LineHash::operator()(std::string_view text) const { return XXH3_64bits(text.data(), text.size()); }

LineSet MakeLineSet(const LineArena& arena) { return LineSet(0, LineHash{&arena}, LineEqual{&arena}); }

bool ReadScheduleIntoArena(const std::string& path, LineArena& arena, bool* lastEnded) {
  PieceReader reader;
  if (!OpenPieceReader(path, reader)) return false;
  std::string piece;
  bool room = true;
  *lastEnded = true;
  while (room && ReadPiece(reader, WHOLE_LINE, piece)) {
    *lastEnded = EndsLine(piece);
    room = arena.Add(WithoutLineEnd(piece));
  }
  // Closing comes first in the test, so the reader is closed even when a full arena ended the loop
  // early.
  return ClosePieceReader(reader) && room;
}
