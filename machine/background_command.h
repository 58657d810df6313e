// A command started apart from the program (its output off the screen, not waited for): how it
// is named while it runs and how it is asked to stop.
#pragma once

// Names one started command; NO_BACKGROUND_COMMAND when it could not be started.
using BackgroundCommandId = int;
constexpr BackgroundCommandId NO_BACKGROUND_COMMAND = -1;

// How a command is stopped, with every process it started: asked (SIGTERM), which it may answer
// in its own time, or forced (SIGKILL).
enum class StopRequest { ASK, FORCE };
