// Keyboard services over the back end; the screen is brought up to date before every wait.
#include "machine/keyboard.h"

#include "machine/backend.h"

namespace {

int lastShift = 0;

}  // namespace

KeyCode ReadKey() {
  const Backend& backend = ActiveBackend();
  backend.present();
  while (!backend.waitKey(-1)) {
  }
  return backend.takeKey(&lastShift);
}

int KeyAvailable() {
  const Backend& backend = ActiveBackend();
  backend.present();
  int64_t nextSecond = (backend.nowMs() / 1000 + 1) * 1000;
  return backend.waitKey(nextSecond) ? 1 : 0;
}

void PresentScreen() { ActiveBackend().present(); }

int ShiftState() { return lastShift & 1; }
