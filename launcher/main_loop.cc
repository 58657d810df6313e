// The launcher's start-up, its loop over clock, idle rules and keys, and quitting.
#include "launcher/main_loop.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "home/home_files.h"
#include "launcher/cache_place.h"
#include "launcher/cache_stamp.h"
#include "launcher/calendar.h"
#include "launcher/entry_editor.h"
#include "launcher/entry_operations.h"
#include "home/launcher_home.h"
#include "launcher/launch_entry.h"
#include "launcher/main_layout.h"
#include "launcher/main_screen.h"
#include "launcher/main_targets.h"
#include "launcher/menu_config.h"
#include "launcher/page_select.h"
#include "launcher/schedule_cache.h"
#include "launcher/schedule_panel.h"
#include "launcher/settings_form.h"
#include "system/ending_signals.h"
#include "system/file_identity.h"
#include "system/file_replace.h"
#include "launcher/upcoming.h"
#include "machine/file_watch.h"
#include "machine/keyboard.h"
#include "machine/line_mode.h"
#include "machine/shell.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "machine/visible_text.h"
#include "machine/timer.h"
#include "schedule/holiday_list_file.h"
#include "screen/attributes.h"
#include "screen/frame.h"
#include "screen/saved_rect.h"

namespace {

constexpr int DELAYED_WRITE_SECONDS = 2;

// Said before the launcher ends while changes are still only in memory.
void WarnUnsavedChanges() { ShowMessage(9, 11, SJ("設定ファイルに書き込めませんでした")); }

bool FileReadable(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// A schedule that is there but could not be cached would show as an empty panel, as if nothing
// were planned: the user is told why. The cache a start earlier today left of the same schedule
// (as after every launch through qx) is taken as it is.
ScheduleLoad LoadScheduleCache(const std::string& home, std::vector<std::string>* calendarProblems) {
  if (BuildScheduleCache(home, CACHE_KEEP_TODAYS, calendarProblems) == 0 || !FileReadable(home + HOME_SCHEDULE_FILE))
    return ScheduleLoad::SHOWN;
  return ScheduleCacheCanBeKept(home) ? ScheduleLoad::NOT_READ : ScheduleLoad::CACHE_NOT_KEPT;
}

// Where no cache can be kept, the message names the place, once a run: every later build fails
// the same way.
void WarnScheduleNotShown(LoopState& state, ScheduleLoad load) {
  switch (load) {
    case ScheduleLoad::SHOWN: return;
    case ScheduleLoad::NOT_READ: return ShowMessage(14, 11, SJ("予定を読み込めませんでした"));
    case ScheduleLoad::CACHE_NOT_KEPT: {
      if (state.cacheWarned) return;
      state.cacheWarned = true;
      std::string text = SJ("予定のキャッシュを置けません: ") + Utf8ToSjisMarked(VisibleControls(state.home), "?");
      return ShowMessage(2, 11, text.substr(0, SjisCutLength(text, SCREEN_COLUMNS - 4)).c_str());
    }
  }
}

// The first calendar that was left out or list line not taken, after how many there are when
// more than one, on the bottom row until a key; once a run, as every later load finds the same.
void NoteCalendarProblems(LoopState& state, const std::vector<std::string>& problems) {
  if (problems.empty() || state.calendarProblemsNoted) return;
  state.calendarProblemsNoted = true;
  std::string text = VisibleControls(problems[0]);
  if (problems.size() > 1) text = "(" + std::to_string(problems.size()) + SJ("件) ") + text;
  FullScreenWindow();
  GotoXY(BOTTOM_NOTICE_X, EDITOR_HINT_Y);
  SetAttribute(ATTR_RED);
  ConsolePuts(std::string_view(text).substr(0, SjisCutLength(text, SCREEN_COLUMNS - BOTTOM_NOTICE_X)));
  SetAttribute(ATTR_NORMAL);
  state.bottomNoticeShown = true;
}

void ReloadSchedule(LoopState& state) {
  std::vector<std::string> calendarProblems;
  WarnScheduleNotShown(state, LoadScheduleCache(state.home, &calendarProblems));
  NoteCalendarProblems(state, calendarProblems);
}

void RedrawMenu(const LoopState& state) { DrawMenuList(state.config, MENU_LIST_X, MENU_LIST_Y, state.page, state.entry); }

void RedrawCalendar(const LoopState& state) {
  const DateTime& today = state.lastRead;
  DrawCalendar(CALENDAR_X, CALENDAR_Y, state.calendarYear, state.calendarMonth, today.year, today.month, today.day,
               state.holidays);
}

// The home's list of holidays, when it lies there; one that cannot be read or is not the list is
// named on the bottom row (by NoteHolidayList, once) and the law decides.
HolidayListRead LoadHolidayList(LoopState& state) {
  HolidayList list = ReadHolidayListFile(state.home + HOLIDAY_LIST_FILE);
  state.holidays = HolidayCalendar(list.days);
  return list.read;
}

void NoteHolidayList(LoopState& state, HolidayListRead read) {
  const char* problem = nullptr;
  switch (read) {
    case HolidayListRead::READ:
    case HolidayListRead::ABSENT:
      return;
    case HolidayListRead::NOT_READABLE: problem = "を読めません"; break;
    case HolidayListRead::NOT_OF_FORM: problem = "は祝日の一覧ではありません"; break;
  }
  FullScreenWindow();
  GotoXY(BOTTOM_NOTICE_X, EDITOR_HINT_Y);
  SetAttribute(ATTR_RED);
  ConsolePrintf("%s %s%s", HOLIDAY_LIST_FILE, SJ(problem), SJ("（祝日は法律どおり）"));
  SetAttribute(ATTR_NORMAL);
  state.bottomNoticeShown = true;
}

void DismissBottomNotice(LoopState& state) {
  if (!state.bottomNoticeShown) return;
  FullScreenWindow();
  GotoXY(BOTTOM_NOTICE_X, EDITOR_HINT_Y);
  ClearToEndOfLine();
  state.bottomNoticeShown = false;
}

void RedrawSchedulePanel(const LoopState& state) {
  DrawSchedulePanel(50, 14, state.home, state.lastRead, state.config.selplan);
}

// The menu, and the panel whose day is a setting, as another launcher's write left them.
void ShowOtherLaunchersChange(const LoopState& state) {
  RedrawMenu(state);
  RedrawSchedulePanel(state);
}

// The write merges into the file as it is then: what another launcher wrote a moment before
// comes in with it, and the file is then as this launcher saw it, so no later look shows it.
void WriteIfDirty(LoopState& state) {
  if (!state.dirty) return;
  MenuConfig before = state.config;
  if (SaveMenuConfig(state.config, state.seen, state.home) != 0) return;
  state.dirty = false;
  if (!(state.config == before)) ShowOtherLaunchersChange(state);
}

void RunCurrentWallpaper(const MenuConfig& config) {
  if (config.wallpaperCount >= 1) RunShellCommandOfFile(config.wallpapers[config.currentWallpaper]);
}

// Saves the whole screen, lets `run` run its commands and puts the screen back as the launcher
// keeps it. False when no memory could be had for the copy; nothing is run then.
template <typename Run>
bool RunOverScreen(Run run) {
  SavedRect saved;
  if (!SaveScreenRect(saved, WHOLE_SCREEN)) return false;
  run();
  HideFunctionKeyLine();
  SetCursorShape(CURSOR_HIDDEN);
  RestoreScreenRect(saved);
  return true;
}

// The wallpaper shown first: the index drawn from the time of day with the usual linear
// congruential generator.
int RandomWallpaper(const DateTime& now, int count) {
  uint32_t seed = static_cast<uint32_t>(now.minute * now.second + now.hour);
  uint32_t r = ((seed * 22695477u + 1u) >> 16) & 0x7FFF;
  return static_cast<int>(static_cast<uint32_t>(count) * r / 32768u);
}

// A number the launcher wrote itself; anything outside 0 to limit - 1 counts as 0.
int ArgumentInRange(int argc, const char* const* argv, int index, int limit) {
  if (argc <= index) return 0;
  int value = std::atoi(argv[index]);
  return value >= 0 && value < limit ? value : 0;
}

// Whole or not at all, and only where nothing stands: a file the launcher could not read (no
// permission, a dangling link) is the user's and stays.
void CreateFirstConfig(const std::string& home) {
  WriteNewFile(home + MENU_CONFIG_FILE, "[Config]\r\n\r\n[Program]\r\n\r\n");
}

void KeepClockCurrent(LoopState& state) {
  DateTime now = ReadDateTime();
  state.lastRead = now;
  if (now.day != state.today) {
    state.calendarYear = now.year;
    state.calendarMonth = now.month;
    RedrawCalendar(state);
    ReloadSchedule(state);
    state.today = now.day;
  }
  // Minutes of the clock, not the minute's number: a clock that jumped whole hours still ticks.
  int64_t minute = ClockSeconds() / 60;
  if (minute != state.lastMinute) {
    RedrawSchedulePanel(state);
    TellWhatStartsSoon(state.reminder, state.home, now);
    state.lastMinute = minute;
  }
  DrawClock(55, 2);
}

// Another launcher on this home wrote the configuration: its values shown, this one's unsaved
// changes kept on top.
// Looked at only after the watch saw a change, until the file is as this launcher last saw it
// (a writer holding the lock makes it wait for the next pass).
void PickUpOtherLaunchersChange(LoopState& state) {
  if (FileMayHaveChanged()) state.configMayHaveChanged = true;
  if (!state.configMayHaveChanged) return;
  if (PickUpMenuConfigChange(state.config, state.seen, state.home) != 0) ShowOtherLaunchersChange(state);
  state.configMayHaveChanged = !SameFileState(state.seen.file, IdentityOfPath(state.home + MENU_CONFIG_FILE));
}

void RunSaverWhenDue(LoopState& state) {
  const MenuConfig& config = state.config;
  int64_t idle = ClockSeconds() - state.saverIdleSince;
  if (config.saverTime != 0 && idle == config.saverTime && !config.saverCommand.empty()) {
    bool ran = RunOverScreen([&] {
      RunShellCommandOfFile(config.saverCommand);
      RunCurrentWallpaper(config);
    });
    if (ran) state.lastWallpaperChange = state.saverIdleSince = ClockSeconds();
  } else if (idle > config.saverTime) {
    state.saverIdleSince = ClockSeconds();
  }
}

void RotateWallpaperWhenDue(LoopState& state) {
  MenuConfig& config = state.config;
  if (config.wallChangeTime == 0 || config.wallpaperCount <= 1 ||
      ClockSeconds() - state.lastWallpaperChange != config.wallChangeTime) {
    return;
  }
  bool ran = RunOverScreen([&] {
    config.currentWallpaper = static_cast<uint8_t>((config.currentWallpaper + 1) % config.wallpaperCount);
    RunCurrentWallpaper(config);
  });
  if (ran) state.lastWallpaperChange = ClockSeconds();
  else config.wallChangeTime = 0;
}

void AskToQuit(LoopState& state) {
  state.running = ConfirmQuit() == 1;
  if (!state.running) WriteIfDirty(state);
  RedrawMenu(state);
}

void QuitAtOnce(LoopState& state) {
  WriteIfDirty(state);
  state.running = false;
}

void LaunchCurrentEntry(LoopState& state) {
  WriteIfDirty(state);
  if (state.dirty) WarnUnsavedChanges();
  TimerWait(0, nullptr);
  switch (LaunchEntry(state.config, state.page, state.entry, state.home, state.functionKeyLineShown,
                      state.screenMode)) {
    case LaunchResult::LAUNCHED:
      state.exitCode = 0;
      state.running = false;
      return;
    case LaunchResult::NO_COMMAND: return ShowMenuMessage(MenuMessage::NOT_REGISTERED);
    case LaunchResult::NO_BATCH_FILE: return ShowMenuMessage(MenuMessage::NO_BATCH_FILE);
    case LaunchResult::CANNOT_WRITE: return ShowMenuMessage(MenuMessage::BATCH_NOT_WRITTEN);
  }
}

// The arrow keys: page and entry wrap around within 0-9 and 0-8.
void MoveCursor(LoopState& state, int pageStep, int entryStep) {
  state.page = (state.page + pageStep + PAGE_COUNT) % PAGE_COUNT;
  state.entry = (state.entry + entryStep + ENTRIES_PER_PAGE) % ENTRIES_PER_PAGE;
  RedrawMenu(state);
}

void ShowMonth(LoopState& state, int year, int month) {
  if (month > 12) {
    month = 1;
    ++year;
  } else if (month < 1) {
    month = 12;
    --year;
  }
  state.calendarYear = year;
  state.calendarMonth = month;
  RedrawCalendar(state);
}

void Help(LoopState& state) {
  ShowHelp();
  RedrawMenu(state);
}

void EditSchedule(LoopState& state) {
  if (!state.editorPresent) return;
  WriteIfDirty(state);
  RunShellCommand(ShellQuote(state.programs + "planedt") + " " + ShellQuote(state.home + HOME_SCHEDULE_FILE));
  RunCurrentWallpaper(state.config);
  HideFunctionKeyLine();
  SetCursorShape(CURSOR_HIDDEN);
  DrawTitleBar(state.editorPresent);
  RedrawMenu(state);
  RedrawCalendar(state);
  ReloadSchedule(state);
  RedrawSchedulePanel(state);
  state.saverIdleSince = ClockSeconds();
}

void StepSchedulePanelDay(LoopState& state) {
  uint8_t& selplan = state.config.selplan;
  selplan = selplan >= 2 ? 0 : selplan + 1;
  RedrawSchedulePanel(state);
}

void ShowComingSchedule(LoopState& state) {
  ShowUpcoming(4, 4, state.home);
  RedrawMenu(state);
}

// The forms report 1 when they changed the configuration; the menu list is drawn again after each.
void AfterForm(LoopState& state, int changed) {
  if (changed != 0) state.dirty = true;
  RedrawMenu(state);
}

void DeleteCurrentEntry(LoopState& state) {
  const MenuEntry& entry = EntryAt(state.config, state.page, state.entry);
  if (entry.title.empty() && entry.directory.empty() && entry.commandLine.empty()) {
    ShowMenuMessage(MenuMessage::NOT_REGISTERED);
    return;
  }
  AfterForm(state, DeleteEntry(state.config, state.page, state.entry));
}

void ChoosePage(LoopState& state) {
  int page = state.page;
  state.page = SelectPage(state.config, 9, 8, page, state.home, state.dirty, state.seen);
  if (state.page != page) state.entry = 0;
  RedrawMenu(state);
  RedrawSchedulePanel(state);
}

void EditEnvironment(LoopState& state) {
  AfterForm(state, EditSettings(state.config, 5, 4));
  RedrawSchedulePanel(state);
}

}  // namespace

void StartLauncher(LoopState& state, int argc, const char* const* argv) {
  state.programs = ProgramDirectory(argc > 0 ? argv[0] : "");
  state.home = FindLauncherHome(state.programs).directory;
  state.functionKeyLineShown = FunctionKeyLineShown() == 1;
  if (LoadMenuConfig(state.config, state.seen, state.home) != 0) CreateFirstConfig(state.home);
  WatchFile(state.home + MENU_CONFIG_FILE);
  state.editorPresent = FileReadable(state.programs + "planedt");
  state.page = ArgumentInRange(argc, argv, 1, PAGE_COUNT);
  state.entry = ArgumentInRange(argc, argv, 2, ENTRIES_PER_PAGE);
  state.screenMode.savedMode = argc >= 4 ? static_cast<uint8_t>(std::atoi(argv[3])) : 0;

  DateTime now = ReadDateTime();
  state.lastRead = now;
  state.lastMinute = ClockSeconds() / 60;
  state.calendarYear = now.year;
  state.calendarMonth = now.month;
  state.today = now.day;

  MenuConfig& config = state.config;
  if (config.wallpaperCount >= 1) {
    config.currentWallpaper = static_cast<uint8_t>(RandomWallpaper(now, config.wallpaperCount));
    RunCurrentWallpaper(config);
  }
  std::vector<std::string> calendarProblems;
  ScheduleLoad scheduleLoad = LoadScheduleCache(state.home, &calendarProblems);
  HolidayListRead holidayList = LoadHolidayList(state);
  HideFunctionKeyLine();
  if (config.thirtyLine == 1) EnterLauncherLineMode(state.screenMode);
  SetCursorShape(CURSOR_HIDDEN);

  DrawTitleBar(state.editorPresent);
  RedrawMenu(state);
  RedrawCalendar(state);
  RedrawSchedulePanel(state);
  DrawClock(55, 2);
  WarnScheduleNotShown(state, scheduleLoad);
  NoteHolidayList(state, holidayList);
  NoteCalendarProblems(state, calendarProblems);
  state.reminder = ReadReminderSettings(state.home);
  TellWhatStartsSoon(state.reminder, state.home, now);
  state.loopStart = state.saverIdleSince = state.lastKeyPressed = state.lastWallpaperChange = ClockSeconds();
}

void RunLoopPass(LoopState& state) {
  // A hangup, SIGTERM, Ctrl-C or Ctrl-\: what was changed is written before the launcher ends.
  if (EndRequested() != 0) {
    WriteIfDirty(state);
    state.running = false;
    return;
  }
  if (ClockSeconds() - state.loopStart >= 1) KeepClockCurrent(state);
  KeepReminderCommandsBounded(state.reminder.commands);
  PickUpOtherLaunchersChange(state);
  // Not the saver's stamp: with SaverTime=0 its rule moves that every second.
  if (ClockSeconds() - state.lastKeyPressed >= DELAYED_WRITE_SECONDS) WriteIfDirty(state);
  RunSaverWhenDue(state);
  RotateWallpaperWhenDue(state);
  // The wait for a key ends at the next whole second at the latest: the loop's idle call.
  if (KeyOrMouseAvailable() && EndRequested() == 0) {
    KeyCode key = ReadKeyOrMouse();
    DismissReminder(state.reminder);
    DismissBottomNotice(state);
    if (key == KC_MOUSE) DispatchMouse(state, LastMouseEvent());
    else DispatchKey(state, key);
    state.saverIdleSince = state.lastKeyPressed = ClockSeconds();
  }
}

void DispatchMouse(LoopState& state, const MouseEvent& event) {
  MainTarget target = MainTargetAt(event.column, event.row, state.editorPresent);
  if (IsWheel(event)) {
    if (target.kind == MAIN_ENTRY || target.kind == MAIN_MENU) MoveCursor(state, 0, WheelStep(event));
    if (target.kind == MAIN_CALENDAR) ShowMonth(state, state.calendarYear, state.calendarMonth + WheelStep(event));
    return;
  }
  if (!IsClick(event)) return;
  if (target.kind == MAIN_ENTRY && target.index == state.entry) return LaunchCurrentEntry(state);
  if (target.kind == MAIN_ENTRY) {
    state.entry = target.index;
    RedrawMenu(state);
  } else if (target.kind == MAIN_PAGE_LABEL) {
    state.page = target.index;
    RedrawMenu(state);
  } else if (target.kind == MAIN_EDITOR_HINT) {
    EditSchedule(state);
  }
}

void DispatchKey(LoopState& state, KeyCode key) {
  switch (key) {
    case KC_ESC: return AskToQuit(state);
    case KC_RETURN: return LaunchCurrentEntry(state);
    case KC_SPACE: return ChoosePage(state);
    case KC_ROLL_UP: return ShowMonth(state, state.calendarYear, state.calendarMonth + 1);
    case KC_ROLL_DOWN: return ShowMonth(state, state.calendarYear, state.calendarMonth - 1);
    case KC_UP: return MoveCursor(state, 0, -1);
    case KC_LEFT: return MoveCursor(state, -1, 0);
    case KC_RIGHT: return MoveCursor(state, 1, 0);
    case KC_DOWN: return MoveCursor(state, 0, 1);
    case KC_HOME_CLR: return ShowMonth(state, state.lastRead.year, state.lastRead.month);
    case KC_HELP: return Help(state);
    case KC_F1: return EditSchedule(state);
  }
  int c = std::tolower(KeyChar(key));
  if (c == 'q') {
    QuitAtOnce(state);
  } else if (c >= '1' && c <= '9') {
    state.entry = c - '1';
    RedrawMenu(state);
    LaunchCurrentEntry(state);
  } else if (c == 'p') {
    ChoosePage(state);
  } else if (c == 'e') {
    AfterForm(state, EditEntry(state.config, state.page, state.entry));
  } else if (c == 'd') {
    DeleteCurrentEntry(state);
  } else if (c == 'm') {
    AfterForm(state, MoveEntry(state.config, state.page, state.entry));
  } else if (c == 'c') {
    AfterForm(state, CopyEntry(state.config, state.page, state.entry));
  } else if (c == 'h') {
    Help(state);
  } else if (c == '@') {
    EditEnvironment(state);
  } else if (c == '/') {
    StepSchedulePanelDay(state);
  } else if (c == 'o') {
    ShowComingSchedule(state);
  }
}

int QuitLauncher(LoopState& state) {
  if (state.dirty) WarnUnsavedChanges();
  std::remove((state.home + LAUNCH_BATCH_FILE).c_str());
  std::remove(ScheduleCachePath(state.home).c_str());
  RemoveCacheStamp(state.home);
  SetCursorShape(CURSOR_UNDERLINE);
  FullScreenWindow();
  ClearWindow();
  if (state.config.thirtyLine == 1) RestoreLineMode(state.screenMode);
  if (state.functionKeyLineShown) ShowFunctionKeyLine();
  return 1;
}

int RunLauncher(int argc, const char* const* argv) {
  AnswerEndingSignals();
  LoopState state;
  StartLauncher(state, argc, argv);
  while (state.running) RunLoopPass(state);
  // Whichever way the launcher ends, nothing it started for a reminder outlives it.
  EndReminderCommands(state.reminder.commands);
  // Ended by a signal: the exit code tells which, as when the signal itself ends a program.
  if (EndRequested() != 0) return 128 + EndRequested();
  return state.exitCode == 0 ? 0 : QuitLauncher(state);
}
