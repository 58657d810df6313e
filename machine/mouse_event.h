// A mouse report as the programs see it: the button, pressed or let go, and the cell of the
// 80 x 25 grid it happened on.
#pragma once
#include <cstdint>

enum MouseButton : uint8_t { MOUSE_LEFT, MOUSE_MIDDLE, MOUSE_RIGHT, MOUSE_WHEEL_UP, MOUSE_WHEEL_DOWN };

struct MouseEvent {
  MouseButton button = MOUSE_LEFT;
  bool pressed = true;       // false: the button was let go (a wheel only ever presses)
  int column = 0;            // 1-80
  int row = 0;               // 1-25
  bool shift = false;        // SHIFT was held
  bool doubleClick = false;  // a left press on the cell of the one before, soon enough after it
  int64_t timeMs = 0;        // when it arrived, in milliseconds of the back end's clock
};

// Two left presses on the same cell at most this far apart make a double click.
constexpr int DOUBLE_CLICK_MS = 400;

// A left press: what every click target answers to.
constexpr bool IsClick(const MouseEvent& e) { return e.button == MOUSE_LEFT && e.pressed; }
constexpr bool IsWheel(const MouseEvent& e) { return e.button == MOUSE_WHEEL_UP || e.button == MOUSE_WHEEL_DOWN; }
// -1 for the wheel turned up (away from the user), 1 down, 0 for any other report.
constexpr int WheelStep(const MouseEvent& e) {
  return e.button == MOUSE_WHEEL_UP ? -1 : e.button == MOUSE_WHEEL_DOWN ? 1 : 0;
}

// The left press a next one may make a double click with; each back end keeps one.
struct ClickHistory {
  MouseEvent press;
  bool open = false;
};

// Marks `event` a double click when it is a left press on the cell of the open press in
// `history`, at most DOUBLE_CLICK_MS after it, and notes it there.
void MarkDoubleClick(ClickHistory& history, MouseEvent& event);
