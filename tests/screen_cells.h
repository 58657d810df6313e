// Whole-screen snapshots for tests: every cell, and a comparison that names the first difference.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "machine/text_console.h"

// Every cell of the screen: byte, half of a character and attribute.
struct ScreenCells {
  std::vector<Cell> cells;
};

inline ScreenCells TakeScreen() {
  ScreenCells screen;
  for (int row = 1; row <= SCREEN_ROWS; ++row)
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) screen.cells.push_back(CellAt(column, row));
  return screen;
}

// The screen equals `before` in every cell; the first difference is named.
inline void ExpectSameScreen(const ScreenCells& before) {
  ScreenCells now = TakeScreen();
  for (size_t i = 0; i < now.cells.size(); ++i) {
    const Cell& a = before.cells[i];
    const Cell& b = now.cells[i];
    if (a.byte != b.byte || a.kind != b.kind || a.attr != b.attr) {
      ADD_FAILURE() << "screen differs at column " << i % SCREEN_COLUMNS + 1 << ", row "
                    << i / SCREEN_COLUMNS + 1 << ": byte " << int(a.byte) << " -> " << int(b.byte)
                    << ", attr " << a.attr << " -> " << b.attr;
      return;
    }
  }
}
