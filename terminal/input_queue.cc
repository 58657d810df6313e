// Queueing decoded input, with the wheel's backlog held short.
#include "terminal/input_queue.h"

namespace {

bool IsWheelReport(const TypedKey& input) { return input.key == KC_MOUSE && IsWheel(input.mouse); }

}  // namespace

void QueueInput(InputQueue& queue, const TypedKey& input) {
  if (IsWheelReport(input)) {
    int waiting = 0;
    for (const TypedKey& queued : queue) waiting += IsWheelReport(queued) ? 1 : 0;
    if (waiting >= WHEEL_BACKLOG) return;
  }
  queue.push_back(input);
}
