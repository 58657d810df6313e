// A rectangle of the screen in absolute 1-based coordinates, and the windows set from one.
#pragma once
#include "machine/text_console.h"

struct Rect {
  int x1, y1, x2, y2;
};

constexpr Rect WHOLE_SCREEN = {1, 1, SCREEN_COLUMNS, SCREEN_ROWS};

inline void SetWindow(const Rect& r) { SetWindow(r.x1, r.y1, r.x2, r.y2); }
// Every box ends by giving positions back to the whole screen.
inline void FullScreenWindow() { SetWindow(WHOLE_SCREEN); }
