// What a back end supplies to the machine layer: keys, the clock, showing the screen grid and
// handing the terminal over to a command. The terminal and the headless back end each fill one.
#pragma once
#include <cstdint>
#include <string>
#include "machine/background_command.h"
#include "machine/clock.h"
#include "system/process.h"
#include "machine/key_code.h"

struct Backend {
  // True when a key is waiting; otherwise waits for one until `deadlineMs` (milliseconds of
  // NowMs; -1 waits without end) and answers whether one came.
  bool (*waitKey)(int64_t deadlineMs);
  // The waiting key, left waiting, and the waiting key taken (both only after waitKey said yes).
  TypedKey (*peekKey)();
  TypedKey (*takeKey)();
  // Brings the display up to date with the console grid (only changed cells are sent).
  void (*present)();
  // Runs a command line through the shell with the terminal handed over; its exit status.
  int (*runCommand)(const std::string& commandLine);
  // Milliseconds of the clock, and the local date and time of a whole second of it.
  int64_t (*nowMs)();
  DateTime (*localTime)(int64_t seconds);
  void (*sleepMs)(int milliseconds);
  // The terminal's bell.
  void (*ringBell)();
  // Starts a command line through the shell apart from the program, with `added` in its
  // environment, its output kept off the screen; not waited for.
  BackgroundCommandId (*startCommand)(const std::string& commandLine, const EnvironmentAdditions& added);
  // Whether anything that command started still runs, and the request to stop all of it.
  bool (*commandRunning)(BackgroundCommandId command);
  void (*stopCommand)(BackgroundCommandId command, StopRequest request);
  // Watches a file along with the input; whether it may have changed since the last question.
  void (*watchFile)(const std::string& path);
  bool (*fileChanged)();
};

// The back end in use, set by the terminal or the headless back end when it starts; the program
// ends at once when there is none yet.
const Backend& ActiveBackend();
void SetBackend(const Backend& backend);
