// The headless back end for tests: keys and mouse reports come from a script, the clock is set by
// the test, the screen is read back cell by cell, and commands are recorded instead of run.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>
#include "machine/background_command.h"
#include "machine/key_code.h"
#include "machine/mouse_event.h"
#include "system/process.h"

// Thrown by ReadKey and KeyAvailable when the script has run out, so a test that forgot a key
// fails instead of hanging.
struct ScriptExhausted {};

// Switches to the headless back end and resets the screen, the script, the recorded commands,
// the EMS store (installed, 8 pages) and the clock (2026-12-20 10:00:00, a Sunday).
void StartHeadless();

void PushKey(KeyCode key, bool shift = false);
void PushKeys(std::initializer_list<KeyCode> keys);
// Every byte as one key code, as the keyboard hands over typed text (Shift-JIS bytes).
void PushBytes(std::string_view bytes);
// A key as the terminal back end hands it over, pasted or not.
void PushTypedKey(const TypedKey& key);
// Seconds in which no key is pressed: each look for a key in them moves the clock to the next
// whole second and finds none.
void PushIdle(int seconds);
// SIGHUP or SIGTERM arriving while the program waits for this key: taken as the request to end
// when the program answers such signals (every later wait then gives ESC); otherwise the program
// would have ended there, and the wait throws ScriptExhausted.
void PushEndingSignal(int signal);
// Something done to the world when the program next looks for a key at this point of the script,
// as another program would do it while this one waits (a file changed behind its back).
void PushAction(std::function<void()> action);
// Keys and mouse reports of the script not taken yet.
int KeysLeft();

// A mouse report as the terminal would send it; it arrives at the script's clock time, so two
// presses with no idle second between them are a double click when on the same cell.
void PushMouse(const MouseEvent& event);
// A left press and its release on the cell.
void PushClick(int column, int row);
// The press alone: what a box that closes on a click takes, its release going to the screen below.
void PushPress(int column, int row);
void PushWheel(MouseButton direction, int column, int row);

void SetFakeTime(int year, int month, int day, int hour, int minute, int second);

// Commands given to RunShellCommand, in order; the hook, when set, stands in for running them.
const std::vector<std::string>& CommandsRun();
void SetCommandHook(std::function<int(const std::string&)> hook);

// Times the bell was rung since the start.
int BellsRung();
// Commands started in the background, with what was added to their environment; none is run.
// Each counts as running until it is finished, asked to stop (unless commands ignore that) or
// forced to; the requests it got are kept in order.
struct BackgroundCommand {
  std::string commandLine;
  EnvironmentAdditions added;
  bool running = true;
  std::vector<StopRequest> stops;
};
const std::vector<BackgroundCommand>& BackgroundCommandsStarted();
// The command started `index`-th (from 0) ends by itself.
void FinishBackgroundCommand(size_t index);
// From now on commands go on running when asked to stop, as one that ignores SIGTERM.
void IgnoreAskingToStop();

// The bytes of screen row `row` (1-25), 80 of them.
std::string ScreenRow(int row);
// The same, converted for reading in tests (a frame byte shows as its box-drawing character).
std::string ScreenRowUtf8(int row);
// Bytes of row `row` from column x1 to x2.
std::string ScreenText(int row, int x1, int x2);
