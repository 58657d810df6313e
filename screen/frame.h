// Frames drawn with the PC-98 ruled-line characters, and the one-line message box.
#pragma once
#include <cstdint>

#include "screen/rect.h"

constexpr uint8_t FRAME_HORIZONTAL = 0x95;
constexpr uint8_t FRAME_VERTICAL = 0x96;
constexpr uint8_t FRAME_TOP_LEFT = 0x9C;
constexpr uint8_t FRAME_TOP_RIGHT = 0x9D;
constexpr uint8_t FRAME_BOTTOM_LEFT = 0x9E;
constexpr uint8_t FRAME_BOTTOM_RIGHT = 0x9F;

// Clears the rectangle, draws its frame in `attr` and leaves the window set to it, attribute ATTR_NORMAL.
void DrawFrame(int x1, int y1, int x2, int y2, uint16_t attr);
inline void DrawFrame(const Rect& r, uint16_t attr) { DrawFrame(r.x1, r.y1, r.x2, r.y2, attr); }

// Shows `text` in a red box at (x, y), waits for a key and puts back what the box covered, and
// the window and attribute of the call.
void ShowMessage(int x, int y, const char* text);
