// A counter of write steps that ends the process at the one a test names.
#include "machine/write_steps.h"

#include <unistd.h>

#include <cstdlib>

namespace {

int stopAt = -1;   // -1 until the environment has been read
int reached = 0;

}  // namespace

void StopAtWriteStep(int step) {
  stopAt = step;
  reached = 0;
}

void WriteStep() {
  if (stopAt < 0) {
    const char* value = std::getenv("QX_STOP_AT_STEP");
    stopAt = value != nullptr ? std::atoi(value) : 0;
  }
  if (stopAt > 0 && ++reached == stopAt) _exit(STOPPED_AT_STEP_STATUS);
}
