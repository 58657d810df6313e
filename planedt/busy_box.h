// The red box with a blinking word that stays on screen while the file is sorted or cleaned up.
#pragma once
#include "screen/saved_rect.h"

struct BusyBox {
  SavedRect covered;   // what the box covers
};

// Saves the rectangle, frames it in red and writes `text` inside in blinking white; without
// memory for what it covers the box is not shown.
BusyBox ShowBusyBox(int x1, int y1, int x2, int y2, const char* text);
// Puts back what the box covered and sets the window to the whole screen.
void HideBusyBox(BusyBox& box);
