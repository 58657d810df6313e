// A screen rectangle kept on the heap while a box covers it, given back as soon as it is restored.
#pragma once
#include <cstdint>
#include <memory>

struct SavedRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::unique_ptr<uint8_t[]> cells;
};

// Saves the rectangle (absolute coordinates); false when no memory can be had for it.
bool SaveScreenRect(SavedRect& saved, int x1, int y1, int x2, int y2);
// Puts the rectangle back and frees its memory.
void RestoreScreenRect(SavedRect& saved);
