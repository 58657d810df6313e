// Keyboard services over the back end; the screen is brought up to date before every wait.
#include "machine/keyboard.h"

#include "machine/backend.h"
#include "machine/ending_signals.h"

namespace {

int lastShift = 0;

// Waits for a key until `deadlineMs` (-1: no end). Pasted keys are dropped here unless the reader
// types text: this is the one place that keeps a paste from being taken as commands.
bool WaitForKey(const Backend& backend, int64_t deadlineMs, bool takesText) {
  while (backend.waitKey(deadlineMs)) {
    if (takesText || !backend.peekKey().pasted) return true;
    backend.takeKey();
  }
  return false;
}

// Once the program is asked to end, every wait gives ESC at once, so each box and form closes as
// ESC closes it and the program gets back to its loop.
KeyCode TakeKey(bool takesText) {
  const Backend& backend = ActiveBackend();
  backend.present();
  while (EndRequested() == 0 && !WaitForKey(backend, -1, takesText)) {
  }
  if (EndRequested() != 0) {
    lastShift = 0;
    return KC_ESC;
  }
  TypedKey key = backend.takeKey();
  lastShift = key.shift ? 1 : 0;
  return key.key;
}

}  // namespace

KeyCode ReadKey() { return TakeKey(false); }

KeyCode ReadTextKey() { return TakeKey(true); }

int KeyAvailable() {
  const Backend& backend = ActiveBackend();
  backend.present();
  if (EndRequested() != 0) return 1;
  int64_t nextSecond = (backend.nowMs() / 1000 + 1) * 1000;
  return WaitForKey(backend, nextSecond, false) || EndRequested() != 0 ? 1 : 0;
}

void PresentScreen() { ActiveBackend().present(); }

int ShiftState() { return lastShift & 1; }
