// The input decoded and waiting to be taken, and the rule that keeps a burst of wheel reports
// from running ahead of the screen.
#pragma once
#include <deque>

#include "machine/key_code.h"

// Wheel reports waiting at most: each one redraws a list or a month, and a wheel turned fast
// sends dozens of them, which would go on scrolling long after the wheel stopped.
constexpr int WHEEL_BACKLOG = 2;

using InputQueue = std::deque<TypedKey>;

// Adds `input` at the back. A wheel report is dropped while WHEEL_BACKLOG of them wait already.
void QueueInput(InputQueue& queue, const TypedKey& input);
