// The launcher's start-up, its single loop over the clock, the idle rules and the keys, and its
// two ways out: quitting (exit code 1) and launching an entry (exit code 0).
#pragma once
#include <cstdint>
#include <string>

#include "launcher/menu_config.h"
#include "launcher/reminder.h"
#include "launcher/shared_menu_config.h"
#include "launcher/screen_mode.h"
#include "machine/clock.h"
#include "machine/key_code.h"
#include "machine/mouse_event.h"
#include "schedule/holiday_calendar.h"

// What became of the schedule at a load: the cache made (or no schedule at all, an empty panel as
// the file says), the schedule there but not read, or no place where a cache can be kept.
enum class ScheduleLoad { SHOWN, NOT_READ, CACHE_NOT_KEPT };

struct LoopState {
  std::string programs;           // the directory of the launcher and planedt, ending with "/"
  std::string home;               // the directory of the launcher's files, ending with "/"
  MenuConfig config;
  MenuConfigSeen seen;            // the file as last read or written, to merge with and to watch
  int page = 0;                   // 0-9
  int entry = 0;                  // 0-8
  bool running = true;
  bool dirty = false;             // the configuration changed since it was last written
  bool editorPresent = false;     // planedt lies beside the launcher
  bool functionKeyLineShown = false;
  ScreenModeState screenMode;
  int calendarYear = 0;           // the month the calendar shows
  int calendarMonth = 0;
  int today = 0;                  // day of the month, to notice the change of day
  int64_t lastMinute = 0;         // the clock's minute (ClockSeconds / 60), to notice its change
  DateTime lastRead;              // the date and time read last
  int64_t loopStart = 0;          // whole seconds of the system clock
  int64_t saverIdleSince = 0;      // the saver's idle stamp, moved on by its own rule too
  int64_t lastKeyPressed = 0;      // the last real key: the delayed write counts from it
  int64_t lastWallpaperChange = 0;
  int exitCode = 1;               // 0 once an entry has been launched
  Reminder reminder;              // QX_REMIND's announcements on the bottom row
  HolidayCalendar holidays;       // the home's list of holidays for its years, the law for the others
  bool bottomNoticeShown = false;    // the bottom row names the holiday list or a calendar not taken, until a key
  bool calendarProblemsNoted = false;   // a calendar left out has been named on the bottom row this run
  bool cacheWarned = false;       // told that no schedule cache can be kept
  bool configMayHaveChanged = true;   // QX3_MENU.CFG to be looked at for another launcher's write
};

// Steps 1-13 of the start: home, configuration, editor, arguments, wallpaper, schedule, line
// mode, the whole screen and the time stamps.
void StartLauncher(LoopState& state, int argc, const char* const* argv);
// One pass: clock and panels, delayed write, saver, wallpaper rotation, a wait of at most the
// rest of the second for a key, and at most one key dispatched.
void RunLoopPass(LoopState& state);
void DispatchKey(LoopState& state, KeyCode key);
// A click on an entry selects it, on the one selected (so the second of a double click too)
// launches it; a click on a page label shows that page, on the editor's hint starts the editor.
// The wheel moves the selection over the menu and turns the month over the calendar.
void DispatchMouse(LoopState& state, const MouseEvent& event);
// Deletes the launch and cache files and gives the screen back; the exit code 1.
int QuitLauncher(LoopState& state);
// The whole run; the program's exit code (128 + the signal when a hangup or SIGTERM ended it,
// after what was changed has been written).
int RunLauncher(int argc, const char* const* argv);
