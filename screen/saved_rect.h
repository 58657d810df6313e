// A screen rectangle kept on the heap while a box covers it, given back as soon as it is restored.
#pragma once
#include <cstdint>
#include <memory>

#include "screen/rect.h"

struct SavedRect {
  Rect rect = {0, 0, 0, 0};
  std::unique_ptr<uint8_t[]> cells;   // empty when nothing is saved
};

// Saves the rectangle; false when no memory can be had for it.
bool SaveScreenRect(SavedRect& saved, const Rect& rect);
// Puts the rectangle back, when one was saved, and frees its memory.
void RestoreScreenRect(SavedRect& saved);
