// The interval timer: without a BIOS timer a wait is one 10 ms sleep.
#include "machine/timer.h"

#include "machine/backend.h"

TimerCallback TimerWait(int /*count*/, TimerCallback callback) {
  // With a callback the BIOS would call it after the interval; nothing here asks for that, so
  // the wait is the same either way and no callback was ever stored before.
  ActiveBackend().sleepMs(10);
  if (callback != nullptr) callback();
  return nullptr;
}
