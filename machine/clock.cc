// The system clock through the back end, so tests can set the date.
#include "machine/clock.h"

#include <time.h>

#include "machine/backend.h"

// Times come from the back end in use or straight from the operating system. A full reading takes
// its date and its hundredths from one millisecond value, so 5987 ms gives second 5 and hundredths
// 98.
DateTime ReadDateTime() {
  const Backend& backend = ActiveBackend();
  int64_t ms = backend.nowMs();
  DateTime now = backend.localTime(ms / 1000);
  now.hundredths = static_cast<int>(ms % 1000) / 10;
  return now;
}

int64_t ClockSeconds() { return ActiveBackend().nowMs() / 1000; }

int64_t SystemClockMs() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

DateTime SystemLocalTime(int64_t seconds) {
  time_t t = static_cast<time_t>(seconds);
  struct tm tm {};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0.
  return DateTime{{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday}, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}
