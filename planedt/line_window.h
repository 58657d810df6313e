// The editor's window of 55 schedule lines, starting at a block of 50 lines, and the line count.
#pragma once
#include <string>

#include "schedule/date_spec.h"

constexpr int WINDOW_SLOTS = 55;
constexpr int BLOCK_LINES = 50;

struct LineWindow {
  ScheduleLine slots[WINDOW_SLOTS];   // lines block * 50 + k; past the end two empty strings
  int lineCount = 0;                  // every line of the file
};

// Reads the file's lines block * 50 to block * 50 + 54 into the slots and counts all lines.
// 0 read, 1 the file cannot be read (the window is then empty with a count of 0).
int LoadLineWindow(const std::string& path, int block, LineWindow& window);
