// Whether a mouse report's cell hits a part of the screen: the one rule every mouse target uses.
#pragma once
#include "screen/rect.h"

constexpr bool CellInRect(const Rect& r, int column, int row) {
  return column >= r.x1 && column <= r.x2 && row >= r.y1 && row <= r.y2;
}

// On the `width` cells that start at window position (x, y) of `window`, as GotoXY(x, y) and a
// print of that many cells in it cover them.
constexpr bool CellOnSpan(const Rect& window, int x, int y, int width, int column, int row) {
  int first = window.x1 + x - 1;
  return row == window.y1 + y - 1 && column >= first && column < first + width;
}

// The cells inside a frame drawn on `frame`.
constexpr Rect FrameInside(const Rect& frame) { return {frame.x1 + 1, frame.y1 + 1, frame.x2 - 1, frame.y2 - 1}; }

// On window row `y` of the box framed on `window`, inside its frame.
constexpr bool CellOnFrameLine(const Rect& window, int y, int column, int row) {
  return row == window.y1 + y - 1 && CellInRect(FrameInside(window), column, row);
}
