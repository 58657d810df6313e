/* The floor for an idle full-screen clock: it waits on standard input until the next whole
   second, then writes the cursor move and the digits that changed, in one write. Ended by a
   signal. Built and run by measure_launcher.sh next to the launcher. */
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

/* Where the launcher's clock shows hours, minutes and seconds (row 2, column 72). */
#define ROW 2
#define COLUMN 72

static long long now_ms(void) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

int main(void) {
  char shown[9] = "";
  for (;;) {
    long long ms = now_ms();
    time_t seconds = (time_t)(ms / 1000);
    struct tm tm;
    localtime_r(&seconds, &tm);
    char text[9];
    snprintf(text, sizeof text, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    int first = 0;
    while (first < 8 && text[first] == shown[first]) ++first;
    if (first < 8) {
      char bytes[32];
      int length = snprintf(bytes, sizeof bytes, "\033[%d;%dH%s", ROW, COLUMN + first, text + first);
      if (write(STDOUT_FILENO, bytes, (size_t)length) < 0) return 1;
      memcpy(shown, text, sizeof shown);
    }
    struct pollfd input = {STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, (int)(1000 - now_ms() % 1000)) > 0) {
      char typed[64];
      if (read(STDIN_FILENO, typed, sizeof typed) <= 0) return 0;
    }
  }
}
