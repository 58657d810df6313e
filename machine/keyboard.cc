// Keyboard services over the back end; the screen is brought up to date before every wait.
#include "machine/keyboard.h"

#include "machine/backend.h"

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

KeyCode TakeKey(bool takesText) {
  const Backend& backend = ActiveBackend();
  backend.present();
  while (!WaitForKey(backend, -1, takesText)) {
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
  int64_t nextSecond = (backend.nowMs() / 1000 + 1) * 1000;
  return WaitForKey(backend, nextSecond, false) ? 1 : 0;
}

void PresentScreen() { ActiveBackend().present(); }

int ShiftState() { return lastShift & 1; }
