// Keyboard services over the back end; the screen is brought up to date before every wait.
#include "machine/keyboard.h"

#include "machine/backend.h"
#include "system/ending_signals.h"

namespace {

int lastShift = 0;
MouseEvent lastMouse;

// What a reader takes besides plain keys: bits of these.
using Reader = unsigned;
constexpr Reader KEYS_ONLY = 0;
constexpr Reader TAKES_TEXT = 1;
constexpr Reader TAKES_MOUSE = 2;

bool Wanted(const TypedKey& key, Reader reader) {
  if (key.pasted) return (reader & TAKES_TEXT) != 0;
  if (key.key == KC_MOUSE) return (reader & TAKES_MOUSE) != 0;
  return true;
}

// Waits for a key until `deadlineMs` (-1: no end). Pasted keys and mouse reports the reader does
// not take are dropped here: this is the one place that keeps a paste from being taken as
// commands, and a click from being taken for a key.
bool WaitForKey(const Backend& backend, int64_t deadlineMs, Reader reader) {
  while (backend.waitKey(deadlineMs)) {
    if (Wanted(backend.peekKey(), reader)) return true;
    backend.takeKey();
  }
  return false;
}

// Once the program is asked to end, every wait gives ESC at once, so each box and form closes as
// ESC closes it and the program gets back to its loop.
KeyCode TakeKey(Reader reader) {
  const Backend& backend = ActiveBackend();
  backend.present();
  while (EndRequested() == 0 && !WaitForKey(backend, -1, reader)) {
  }
  if (EndRequested() != 0) {
    lastShift = 0;
    return KC_ESC;
  }
  TypedKey key = backend.takeKey();
  lastShift = key.shift ? 1 : 0;
  if (key.key == KC_MOUSE) lastMouse = key.mouse;
  return key.key;
}

int Available(Reader reader) {
  const Backend& backend = ActiveBackend();
  backend.present();
  if (EndRequested() != 0) return 1;
  int64_t nextSecond = (backend.nowMs() / 1000 + 1) * 1000;
  return WaitForKey(backend, nextSecond, reader) || EndRequested() != 0 ? 1 : 0;
}

}  // namespace

KeyCode ReadKey() { return TakeKey(KEYS_ONLY); }

KeyCode ReadKeyOrMouse() { return TakeKey(TAKES_MOUSE); }

KeyCode ReadTextKey() { return TakeKey(TAKES_TEXT); }

KeyCode ReadTextKeyOrMouse() { return TakeKey(TAKES_TEXT | TAKES_MOUSE); }

int KeyAvailable() { return Available(KEYS_ONLY); }

int KeyOrMouseAvailable() { return Available(TAKES_MOUSE); }

void PresentScreen() { ActiveBackend().present(); }

int ShiftState() { return lastShift & 1; }

const MouseEvent& LastMouseEvent() { return lastMouse; }
