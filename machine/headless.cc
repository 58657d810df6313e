// The headless back end: scripted keys, a clock the test sets, recorded commands, readable screen.
#include "machine/headless.h"

#include <ctime>
#include <deque>

#include "machine/backend.h"
#include "machine/ems.h"
#include "system/ending_signals.h"
#include "machine/sjis.h"
#include "machine/text_console.h"

namespace {

// A test queues items in one script, and the program under test takes them through the functions
// in headlessBackend. HeadlessWaitKey is the centre: it works through actions, signals and idle
// time at the front of the queue until a key is there, and peeking and taking both go through it.
// Time moves only by idle items, sleeps and SetFakeTime, so runs are repeatable. Keys, clock,
// click history and recorded commands share one global state, which StartHeadless clears, so it
// comes before any pushing or hook setting.
struct ScriptItem {
  TypedKey key;
  int idleSeconds = 0;   // > 0: seconds without a key
  int endingSignal = 0;  // > 0: the signal arrives here
  std::function<void()> action;   // set: done when the script reaches it, no key
};

struct HeadlessState {
  std::deque<ScriptItem> script;
  int64_t nowMs = 0;
  std::vector<std::string> commands;
  std::function<int(const std::string&)> hook;
  ClickHistory clicks;
  int bells = 0;
  std::vector<BackgroundCommand> backgroundCommands;
  bool askingIgnored = false;
};

HeadlessState state;

// Looks at the script: true when a key is next. Idle seconds pass one whole second per look, or
// all at once when the wait has no end.
bool HeadlessWaitKey(int64_t deadlineMs) {
  while (true) {
    if (state.script.empty()) throw ScriptExhausted{};
    ScriptItem& next = state.script.front();
    if (next.action) {
      // Taken out and popped before it runs, so an action that itself looks for a key or changes
      // the script does not meet itself again.
      std::function<void()> action = std::move(next.action);
      state.script.pop_front();
      action();
      continue;
    }
    if (next.endingSignal != 0) {
      // As the terminal's handler would: a request when the program answers it, else the end.
      if (!TakeEndRequest(next.endingSignal)) throw ScriptExhausted{};
      state.script.pop_front();
      return false;
    }
    if (next.idleSeconds == 0) return true;
    // Rounds up to the next full second, a whole one when already on it: from 5400 ms with 3 idle
    // seconds and a deadline of 7000, the clock goes to 6000, then 7000, and the wait ends with 1
    // second left in the script.
    state.nowMs = (state.nowMs / 1000 + 1) * 1000;
    if (--next.idleSeconds == 0) state.script.pop_front();
    if (deadlineMs >= 0 && state.nowMs >= deadlineMs) return false;
  }
}

TypedKey HeadlessPeekKey() {
  HeadlessWaitKey(-1);
  return state.script.front().key;
}

// A mouse report arrives when it is taken, at the script's clock time.
TypedKey HeadlessTakeKey() {
  TypedKey key = HeadlessPeekKey();
  state.script.pop_front();
  if (key.key == KC_MOUSE) {
    // Stamped before MarkDoubleClick gets the event, so the time it sees is that of the taking,
    // not of the pushing.
    key.mouse.timeMs = state.nowMs;
    MarkDoubleClick(state.clicks, key.mouse);
  }
  return key;
}

void HeadlessPresent() {}

int HeadlessRunCommand(const std::string& commandLine) {
  // Recorded before the hook runs, so a hook that reads CommandsRun finds its own command there;
  // without a hook the result is 0.
  state.commands.push_back(commandLine);
  return state.hook ? state.hook(commandLine) : 0;
}

int64_t HeadlessNowMs() { return state.nowMs; }

// The fake clock counts seconds of the local date as if it were UTC, so no time zone applies.
DateTime HeadlessLocalTime(int64_t seconds) {
  time_t t = static_cast<time_t>(seconds);
  struct tm tm {};
  gmtime_r(&t, &tm);
  return DateTime{{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday}, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}

// Nothing really waits, and idle items in the script are not used up by a sleep.
void HeadlessSleepMs(int milliseconds) { state.nowMs += milliseconds; }

void HeadlessRingBell() { state.bells++; }

// A command is named by its place in the record.
BackgroundCommandId HeadlessStartCommand(const std::string& commandLine, const EnvironmentAdditions& added) {
  state.backgroundCommands.push_back({commandLine, added, true, {}});
  return static_cast<BackgroundCommandId>(state.backgroundCommands.size() - 1);
}

bool HeadlessCommandRunning(BackgroundCommandId command) { return state.backgroundCommands.at(command).running; }

void HeadlessStopCommand(BackgroundCommandId command, StopRequest request) {
  BackgroundCommand& started = state.backgroundCommands.at(command);
  started.stops.push_back(request);
  if (request == StopRequest::FORCE || !state.askingIgnored) started.running = false;
}

// A script's actions change files without telling: the program looks at every pass.
void HeadlessWatchFile(const std::string&) {}
bool HeadlessFileChanged() { return true; }

const Backend headlessBackend{HeadlessWaitKey,        HeadlessPeekKey,      HeadlessTakeKey,   HeadlessPresent,
                              HeadlessRunCommand,     HeadlessNowMs,        HeadlessLocalTime, HeadlessSleepMs,
                              HeadlessRingBell,       HeadlessStartCommand, HeadlessCommandRunning,
                              HeadlessStopCommand,    HeadlessWatchFile,    HeadlessFileChanged};

}  // namespace

void StartHeadless() {
  // Also drops the command hook and sets the clock to 0, so SetFakeTime has to come after it.
  state = HeadlessState{};
  ForgetEndRequest();
  SetBackend(headlessBackend);
  ResetConsole();
  SetEmsStore(true, 8);
  SetFakeTime(2026, 12, 20, 10, 0, 0);
}

void PushKey(KeyCode key, bool shift) { state.script.push_back(ScriptItem{TypedKey{key, shift, false, {}}, 0, 0, nullptr}); }

void PushKeys(std::initializer_list<KeyCode> keys) {
  for (KeyCode key : keys) PushKey(key);
}

void PushBytes(std::string_view bytes) {
  for (char c : bytes) PushKey(CharKey(static_cast<uint8_t>(c)));
}

void PushTypedKey(const TypedKey& key) { state.script.push_back(ScriptItem{key, 0, 0, nullptr}); }

void PushIdle(int seconds) {
  // A count of 0 would look like a key press with code 0 to HeadlessWaitKey, so it adds nothing.
  if (seconds > 0) state.script.push_back(ScriptItem{TypedKey{}, seconds, 0, nullptr});
}

void PushAction(std::function<void()> action) {
  ScriptItem item;
  item.action = std::move(action);
  state.script.push_back(std::move(item));
}

void PushEndingSignal(int signal) { state.script.push_back(ScriptItem{TypedKey{}, 0, signal, nullptr}); }

void PushMouse(const MouseEvent& event) {
  state.script.push_back(ScriptItem{TypedKey{KC_MOUSE, event.shift, false, event}, 0, 0, nullptr});
}

void PushPress(int column, int row) {
  MouseEvent press;
  press.column = column;
  press.row = row;
  PushMouse(press);
}

void PushClick(int column, int row) {
  PushPress(column, row);
  // Copies the press just queued, so the release has the same cell and button and differs only in
  // `pressed`.
  MouseEvent release = state.script.back().key.mouse;
  release.pressed = false;
  PushMouse(release);
}

void PushWheel(MouseButton direction, int column, int row) {
  MouseEvent turn;
  turn.button = direction;
  turn.column = column;
  turn.row = row;
  PushMouse(turn);
}

// Counts what HeadlessWaitKey would report as a key: a click, two idle seconds and one key give 3,
// as press and release count separately.
int KeysLeft() {
  int keys = 0;
  for (const ScriptItem& item : state.script)
    keys += item.idleSeconds == 0 && item.endingSignal == 0 && !item.action ? 1 : 0;
  return keys;
}

void SetFakeTime(int year, int month, int day, int hour, int minute, int second) {
  struct tm tm {};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // timegm is the inverse of the gmtime_r in HeadlessLocalTime, so the program reads back the date
  // set here; an out-of-range day carries over, 32 December becoming 1 January.
  state.nowMs = static_cast<int64_t>(timegm(&tm)) * 1000;
}

// Refers to the live list, which grows with later commands and is emptied by StartHeadless; copy
// it to keep it.
const std::vector<std::string>& CommandsRun() { return state.commands; }

int BellsRung() { return state.bells; }

const std::vector<BackgroundCommand>& BackgroundCommandsStarted() { return state.backgroundCommands; }

void FinishBackgroundCommand(size_t index) { state.backgroundCommands.at(index).running = false; }

void IgnoreAskingToStop() { state.askingIgnored = true; }

void SetCommandHook(std::function<int(const std::string&)> hook) { state.hook = std::move(hook); }

// Both columns are included, and the bytes stay raw Shift-JIS, so a range may begin or end inside
// a two-byte character.
std::string ScreenText(int row, int x1, int x2) {
  std::string bytes;
  for (int col = x1; col <= x2; ++col) bytes += static_cast<char>(CellAt(col, row).byte);
  return bytes;
}

std::string ScreenRow(int row) { return ScreenText(row, 1, SCREEN_COLUMNS); }

std::string ScreenRowUtf8(int row) {
  static const char* const frameGlyphs[] = {"─", "│", "?", "?", "?", "?", "?", "┌", "┐", "└", "┘"};
  std::string out;
  for (int col = 1; col <= SCREEN_COLUMNS; ++col) {
    Cell cell = CellAt(col, row);
    // The cell kind is tested before the byte value, since 0x95 to 0x9F are frame bytes in a
    // single cell but can also be the first byte of a Shift-JIS character. A pair gives one
    // character for two columns, so the result can have fewer than 80 characters.
    if (cell.kind == CELL_LEAD && col < SCREEN_COLUMNS && CellAt(col + 1, row).kind == CELL_TRAIL) {
      char pair[2] = {static_cast<char>(cell.byte), static_cast<char>(CellAt(col + 1, row).byte)};
      out += SjisToUtf8(std::string_view(pair, 2));
      ++col;
    } else if (cell.kind != CELL_SINGLE) {
      out += ' ';   // the half of a character that something was drawn over
    } else if (cell.byte >= 0x95 && cell.byte <= 0x9F) {
      // The table starts at 0x95, so 0x9C takes entry 7, the upper left corner.
      out += frameGlyphs[cell.byte - 0x95];
    } else if (cell.byte < 0x80 || (cell.byte >= 0xA1 && cell.byte <= 0xDF)) {
      out += SjisToUtf8(std::string_view(reinterpret_cast<const char*>(&cell.byte), 1));
    } else {
      // U+FFFD in UTF-8, for single bytes with no character of their own here: 0x80 to 0x94, 0xA0
      // and 0xE0 upwards.
      out += "\xEF\xBF\xBD";
    }
  }
  return out;
}
