// SGR mouse reports: the bits of the button code, and the 1-based cell of the report.
#include "terminal/sgr_mouse.h"

namespace {

constexpr int SHIFT_BIT = 4;
constexpr int MOTION_BIT = 32;
constexpr int WHEEL_BIT = 64;
constexpr int EXTRA_BUTTON_BIT = 128;
// The modifiers (SHIFT, Meta, Control), which say nothing about the button.
constexpr int MODIFIER_BITS = 4 | 8 | 16;

}  // namespace

bool ReadSgrMouseReport(int code, int column, int row, char final, MouseEvent* event) {
  if ((final != 'M' && final != 'm') || column < 1 || row < 1) return false;
  if ((code & (MOTION_BIT | EXTRA_BUTTON_BIT)) != 0) return false;
  int button = code & ~MODIFIER_BITS;
  MouseEvent result;
  if (button == WHEEL_BIT || button == WHEEL_BIT + 1) {
    if (final == 'm') return false;
    result.button = button == WHEEL_BIT ? MOUSE_WHEEL_UP : MOUSE_WHEEL_DOWN;
  } else if (button >= 0 && button <= 2) {
    constexpr MouseButton BUTTONS[] = {MOUSE_LEFT, MOUSE_MIDDLE, MOUSE_RIGHT};
    result.button = BUTTONS[button];
  } else {
    return false;
  }
  result.pressed = final == 'M';
  result.column = column;
  result.row = row;
  result.shift = (code & SHIFT_BIT) != 0;
  *event = result;
  return true;
}
