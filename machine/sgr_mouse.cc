// SGR mouse reports: the button code's bits and the 1-based cell of the report.
#include "machine/sgr_mouse.h"

namespace {

constexpr int SHIFT_BIT = 4;
constexpr int MOTION_BIT = 32;
constexpr int WHEEL_BIT = 64;
constexpr int EXTRA_BUTTON_BIT = 128;
// The bits of the modifiers, which say nothing about the button.
constexpr int MODIFIER_BITS = 4 | 8 | 16;
constexpr int LARGEST_NUMBER = 100000;

// Three numbers separated by ';'; false for anything else.
bool ReadThreeNumbers(std::string_view text, int (&values)[3]) {
  int count = 0;
  bool digit = false;
  values[0] = values[1] = values[2] = 0;
  for (char c : text) {
    if (c == ';') {
      if (!digit || ++count == 3) return false;
      digit = false;
    } else if (c >= '0' && c <= '9') {
      int& value = values[count];
      if (value < LARGEST_NUMBER) value = value * 10 + (c - '0');
      digit = true;
    } else {
      return false;
    }
  }
  return digit && count == 2;
}

}  // namespace

bool ReadSgrMouseReport(std::string_view parameters, char final, MouseEvent* event) {
  if (final != 'M' && final != 'm') return false;
  int values[3];
  if (!ReadThreeNumbers(parameters, values)) return false;
  int code = values[0];
  if (values[1] < 1 || values[2] < 1) return false;
  if ((code & (MOTION_BIT | EXTRA_BUTTON_BIT)) != 0) return false;
  int button = code & ~MODIFIER_BITS;
  MouseEvent result;
  if (button == WHEEL_BIT || button == WHEEL_BIT + 1) {
    if (final == 'm') return false;
    result.button = button == WHEEL_BIT ? MOUSE_WHEEL_UP : MOUSE_WHEEL_DOWN;
  } else if (button <= 2) {
    constexpr MouseButton BUTTONS[] = {MOUSE_LEFT, MOUSE_MIDDLE, MOUSE_RIGHT};
    result.button = BUTTONS[button];
  } else {
    return false;
  }
  result.pressed = final == 'M';
  result.column = values[1];
  result.row = values[2];
  result.shift = (code & SHIFT_BIT) != 0;
  *event = result;
  return true;
}
