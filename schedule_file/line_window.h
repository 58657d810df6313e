// The editor's window of 55 schedule lines, starting at a block of 50 lines, the line count, and the
// index of where every line starts that lets the window move without reading the lines before it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "schedule/date_spec.h"

constexpr int WINDOW_SLOTS = 55;
constexpr int BLOCK_LINES = 50;

struct LineWindow {
  ScheduleLine slots[WINDOW_SLOTS];   // lines block * 50 + k; past the end two empty strings
  int lineCount = 0;                  // every line of the file
  std::vector<uint64_t> lineStarts;   // where each line starts, then where the text ends
};

// Indexes the whole file anew (at start and after every rewrite) and reads its lines block * 50 to
// block * 50 + 54 into the slots. False when the file cannot be read (the window is then empty
// with a count of 0).
bool LoadLineWindow(const std::string& path, int block, LineWindow& window);

// Reads the slots of another block through the index the last load made, however long the file
// (a load when there is no index); the count stays. The file must be the one indexed. False
// when the file cannot be read (the slots are then empty).
bool MoveLineWindow(const std::string& path, int block, LineWindow& window);
