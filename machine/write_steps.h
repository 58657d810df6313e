// The steps of the writes that must survive a kill, and the seam through which a test stops the
// program at one of them as a kill -9 would: no clean-up, no buffers flushed, locks let go.
#pragma once

// The exit status of a process stopped at a step.
constexpr int STOPPED_AT_STEP_STATUS = 86;

// Counts one step of a write. When stopping is asked for (QX_STOP_AT_STEP=N in the environment,
// or StopAtWriteStep(N)), the Nth step the process reaches ends it at once with _exit().
void WriteStep();
// Stops at the Nth step from now on (0: never); for a test's child process.
void StopAtWriteStep(int step);
