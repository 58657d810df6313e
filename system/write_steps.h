// The steps of the writes that must survive a kill, and the seam through which a test stops the
// program at one of them as a kill -9 would (no clean-up, no buffers flushed, locks let go), or
// holds it there as a slow disk would, in the middle of its rewrite.
#pragma once

// The exit status of a process stopped at a step.
constexpr int STOPPED_AT_STEP_STATUS = 86;

// Counts one step of a write. When stopping is asked for (QX_STOP_AT_STEP=N in the environment,
// or StopAtWriteStep(N)), the Nth step the process reaches ends it at once with _exit(); with
// QX_PAUSE_AT_STEP=N the process stops itself there (SIGSTOP) until it is continued.
void WriteStep();
// Stops at the Nth step from now on (0: never); for a test's child process.
void StopAtWriteStep(int step);
