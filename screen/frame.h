// Frames drawn with the PC-98 ruled-line characters, and the one-line message box.
#pragma once
#include <cstdint>

constexpr uint8_t FRAME_HORIZONTAL = 0x95;
constexpr uint8_t FRAME_VERTICAL = 0x96;
constexpr uint8_t FRAME_TOP_LEFT = 0x9C;
constexpr uint8_t FRAME_TOP_RIGHT = 0x9D;
constexpr uint8_t FRAME_BOTTOM_LEFT = 0x9E;
constexpr uint8_t FRAME_BOTTOM_RIGHT = 0x9F;

// Clears the rectangle, draws its frame in `attr` and leaves the window set to it, attribute 0x0F.
void DrawFrame(int x1, int y1, int x2, int y2, uint16_t attr);

// Shows `text` in a red box at (x, y), waits for a key and puts back what the box covered.
void ShowMessage(int x, int y, const char* text);
