// The clock-keeping key wait of the launcher's boxes.
#include "launcher/clock_wait.h"

#include <cstdint>

#include "launcher/main_screen.h"
#include "machine/keyboard.h"
#include "machine/text_console.h"

namespace {

KeyCode ReadWithClock(bool mouse) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetWindow(&x1, &y1, &x2, &y2);
  // Taken before the first DrawClock, so the loop can put the caller's window and attribute back
  // after each redraw.
  uint16_t attr = GetAttribute();
  for (;;) {
    DrawClock(55, 2);
    SetWindow(x1, y1, x2, y2);
    SetAttribute(attr);
    // Look and read go in pairs, so a caller that wants keys alone is not handed KC_MOUSE.
    if (mouse ? KeyOrMouseAvailable() : KeyAvailable()) return mouse ? ReadKeyOrMouse() : ReadKey();
  }
}

}  // namespace

KeyCode ReadKeyWithClock() { return ReadWithClock(false); }

KeyCode ReadKeyOrMouseWithClock() { return ReadWithClock(true); }
