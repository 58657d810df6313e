// The system clock through the back end, so tests can set the date.
#include "machine/clock.h"

#include "machine/backend.h"

DateTime ReadDateTime() {
  const Backend& backend = ActiveBackend();
  int64_t ms = backend.nowMs();
  DateTime now = backend.localTime(ms / 1000);
  now.hundredths = static_cast<int>(ms % 1000) / 10;
  return now;
}

int64_t ClockSeconds() { return ActiveBackend().nowMs() / 1000; }
