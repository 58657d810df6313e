// A counter of write steps that ends or suspends the process at the one a test names.
#include "system/write_steps.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace {

bool environmentRead = false;
int stopAt = 0;
int pauseAt = 0;
int reached = 0;

int StepFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::atoi(value) : 0;
}

}  // namespace

void StopAtWriteStep(int step) {
  environmentRead = true;
  stopAt = step;
  pauseAt = 0;
  reached = 0;
}

void WriteStep() {
  if (!environmentRead) {
    environmentRead = true;
    stopAt = StepFromEnvironment("QX_STOP_AT_STEP");
    pauseAt = StepFromEnvironment("QX_PAUSE_AT_STEP");
  }
  if (stopAt <= 0 && pauseAt <= 0) return;
  ++reached;
  if (reached == stopAt) _exit(STOPPED_AT_STEP_STATUS);
  // Held there with everything it holds, its lock too, until a SIGCONT lets it go on.
  if (reached == pauseAt) raise(SIGSTOP);
}
