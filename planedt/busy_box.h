// The red box with a blinking word that stays on screen while the file is sorted or cleaned up.
#pragma once
#include <cstdint>
#include <vector>

struct BusyBox {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::vector<uint8_t> covered;   // what the box covers, 4 bytes a cell
};

// Saves the rectangle, frames it in red and writes `text` inside in blinking white.
BusyBox ShowBusyBox(int x1, int y1, int x2, int y2, const char* text);
// Puts back what the box covered and sets the window to the whole screen.
void HideBusyBox(const BusyBox& box);
