// The launcher's start-up, loop and keys on the headless console, in a fresh home directory.
#include "launcher/main_loop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "launcher/menu_config.h"
#include "machine/headless.h"
#include "tests/terminal_input.h"
#include "home/launcher_home.h"
#include "machine/key_code.h"
#include "machine/shell.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "tests/launcher/temp_home.h"
#include "tests/screen_cells.h"

namespace {

// Drives the launcher at three depths: single calls of DispatchKey and DispatchMouse after Start,
// passes of the loop until the script is used up, and whole runs through Run. The first two share
// the fixture's state, which tests may read and change between calls. Run keeps its state to
// itself, so its tests look at the exit code, the files and the screen. Configuration files must
// be written before Start or Run, which read them from the temporary home.
class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless();
  }

  // argv as the wrapper passes it: the launcher's path beside the home files, then the numbers.
  std::vector<const char*> Argv(const std::vector<std::string>& numbers) {
    // The path lies in the temporary home, so the launcher finds and writes its files there. No
    // program of that name has to exist.
    arguments = {home.File("qxmenu")};
    arguments.insert(arguments.end(), numbers.begin(), numbers.end());
    std::vector<const char*> argv;
    // The pointers lead into the strings of the member, so they are taken after the last insert
    // and hold until the next call of Argv. With a local list they would dangle on return.
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return argv;
  }

  // Does not reset state. A test that starts more than once assigns a new LoopState first.
  void Start(const std::vector<std::string>& numbers = {}) {
    std::vector<const char*> argv = Argv(numbers);
    StartLauncher(state, static_cast<int>(argv.size()), argv.data());
  }

  int Run(const std::vector<std::string>& numbers = {}) {
    std::vector<const char*> argv = Argv(numbers);
    return RunLauncher(static_cast<int>(argv.size()), argv.data());
  }

  // Passes of the loop until the key script has run out.
  int PassesUntilScriptEnds() {
    int passes = 0;
    // ScriptExhausted is the normal way out when the launcher is still running. The pass it
    // interrupts is not counted, and state stays usable, so a test can push more input and call
    // this again.
    try {
      while (state.running == 1) {
        RunLoopPass(state);
        ++passes;
      }
    } catch (const ScriptExhausted&) {
    }
    return passes;
  }

  void WriteConfig(const std::string& text) { home.Write("QX3_MENU.CFG", Dos(text)); }

  TempHome home;
  // Owns the text that the argv pointers refer to.
  std::vector<std::string> arguments;
  LoopState state;
};

// The numbers on the command line and what must come out of them; a number left out counts as 0.
struct ArgumentCase {
  std::vector<std::string> numbers;
  int page, entry, savedMode;
};

TEST_F(MainLoopTest, StartArgumentsGivePageEntryAndSavedMode) {
  const ArgumentCase cases[] = {
      {{}, 0, 0, 0},
      {{"3", "5"}, 3, 5, 0},
      {{"3", "5", "82"}, 3, 5, 82},
      {{"7"}, 7, 0, 0},
      {{"12", "-1"}, 0, 0, 0},   // numbers the launcher never writes count as 0
  };
  for (const ArgumentCase& c : cases) {
    // Console and state are both renewed, so no page or saved mode carries over from the case
    // before.
    StartHeadless();
    state = LoopState{};
    Start(c.numbers);
    EXPECT_EQ(state.page, c.page);
    EXPECT_EQ(state.entry, c.entry);
    EXPECT_EQ(state.screenMode.savedMode, c.savedMode);
  }
}

TEST_F(MainLoopTest, ThirtyLineOptionSavesTheModeUnlessOneCameWithTheCommandLine) {
  WriteConfig("[Config]\n30Line=1\n[Program]\n");
  SetTextMode(44);
  Start({"0", "0"});
  EXPECT_EQ(state.screenMode.savedMode, 44) << "queried at start";
  EXPECT_EQ(CurrentTextMode(), 80);

  StartHeadless();
  state = LoopState{};
  // Mode 44 is set again so that a query at start would show up as 44 instead of the 82 from the
  // command line.
  SetTextMode(44);
  Start({"0", "0", "82"});
  EXPECT_EQ(state.screenMode.savedMode, 82) << "taken from the command line, not queried";
  EXPECT_EQ(CurrentTextMode(), 80);
}

TEST_F(MainLoopTest, FirstStartCreatesTheConfigurationFile) {
  // The home is still empty, so the start itself has to write the file: two section headers and no
  // values.
  Start();
  EXPECT_EQ(home.Read("QX3_MENU.CFG"), "[Config]\r\n\r\n[Program]\r\n\r\n");
}

TEST_F(MainLoopTest, StartDrawsTheWholeScreenOnTheStartingEntry) {
  // Titles are numbered through all pages, nine to a page: page 2, entry 4 is 2 * 9 + 4 = 22.
  WriteConfig("[Program]\nMenuTitle[2]=Games\nTitle[22]=Tetris\n");
  Start({"2", "4"});
  EXPECT_EQ(ScreenText(2, 3, 36), "Quix MENU version 3.31 for PC-98x1");
  EXPECT_EQ(ScreenText(2, 55, 78), "2026/12/20(sun) 10:00:00");
  EXPECT_EQ(ScreenText(4, 7, 13), " Games ");
  // Entry n is drawn on row 6 + 2n, so entry 4 is on row 14, with its number counted from 1.
  EXPECT_EQ(ScreenText(14, 6, 14), "5. Tetris");
  EXPECT_EQ(CellAt(6, 14).attr, 0x20E);
  EXPECT_EQ(CellAt(2, 7).attr, 0x20E) << "page 3 highlighted in the page column";
  EXPECT_EQ(GetCursorShape(), CURSOR_HIDDEN);
  EXPECT_EQ(state.editorPresent, 0);
  EXPECT_EQ(ScreenRow(25), std::string(80, ' '));
}

TEST_F(MainLoopTest, EditorBesideTheLauncherShowsTheHint) {
  home.Write("planedt", "#!/bin/sh\n");
  Start();
  EXPECT_EQ(state.editorPresent, 1);
  EXPECT_EQ(ScreenText(25, 3, 14), SJ("F･1 予定編集"));
}

// Where the cursor stands, the key, and where it must go; page and entry count from 0.
struct MoveCase {
  const char* story;
  int page, entry;
  KeyCode key;
  int newPage, newEntry;
};

TEST_F(MainLoopTest, ArrowKeysMoveWithWrapAround) {
  const MoveCase cases[] = {
      {"left on page 0 goes to page 9", 0, 4, KC_LEFT, 9, 4},
      {"right on page 9 goes to page 0", 9, 4, KC_RIGHT, 0, 4},
      {"up on entry 0 goes to entry 8", 3, 0, KC_UP, 3, 8},
      {"down on entry 8 goes to entry 0", 3, 8, KC_DOWN, 3, 0},
      {"right keeps the entry number", 3, 6, KC_RIGHT, 4, 6},
      {"up moves one entry", 3, 6, KC_UP, 3, 5},
  };
  Start();
  for (const MoveCase& c : cases) {
    // Sets the position directly, which draws nothing. The highlight checked below comes from
    // DispatchKey.
    state.page = c.page;
    state.entry = c.entry;
    DispatchKey(state, c.key);
    EXPECT_EQ(state.page, c.newPage) << c.story;
    EXPECT_EQ(state.entry, c.newEntry) << c.story;
    EXPECT_EQ(CellAt(6, 6 + 2 * c.newEntry).attr, 0x20E) << c.story;
    EXPECT_EQ(CellAt(2, 5 + c.newPage).attr, 0x20E) << c.story;
  }
}

// Crosses the year in both directions: one month up from December 1997 is January 1998, and three
// down from there is October 1997.
TEST_F(MainLoopTest, RollKeysTurnTheCalendarAndHomeComesBack) {
  SetFakeTime(1997, 12, 15, 12, 0, 0);
  Start();
  DispatchKey(state, KC_ROLL_UP);
  EXPECT_EQ(state.calendarYear, 1998);
  EXPECT_EQ(state.calendarMonth, 1);
  DispatchKey(state, KC_ROLL_DOWN);
  DispatchKey(state, KC_ROLL_DOWN);
  DispatchKey(state, KC_ROLL_DOWN);
  EXPECT_EQ(state.calendarYear, 1997);
  EXPECT_EQ(state.calendarMonth, 10);
  DispatchKey(state, KC_HOME_CLR);
  EXPECT_EQ(state.calendarYear, 1997);
  EXPECT_EQ(state.calendarMonth, 12);
}

TEST_F(MainLoopTest, AtMidnightTheCalendarJumpsBackToTheCurrentMonth) {
  SetFakeTime(1997, 11, 30, 23, 59, 58);
  Start();
  // Leaves the calendar on October, so the jump to December cannot be mistaken for a step of one
  // month.
  DispatchKey(state, KC_ROLL_DOWN);
  // 23:59:58 plus three seconds is 00:00:01 on the first of December.
  PushIdle(3);
  PassesUntilScriptEnds();
  EXPECT_EQ(state.calendarYear, 1997);
  EXPECT_EQ(state.calendarMonth, 12);
  EXPECT_EQ(state.today, 1);
  EXPECT_EQ(ScreenText(2, 55, 78), "1997/12/01(mon) 00:00:01");
}

TEST_F(MainLoopTest, AfterMidnightAScheduleThatHasGoneLeavesNoStaleDayOnThePanel) {
  SetFakeTime(2026, 12, 20, 23, 59, 59);   // a Sunday
  home.Write("QX3YOTEI.CFG", Dos("sun,sunday meeting\n"));
  Start();
  ASSERT_NE(ScreenRow(15).find("sunday meeting"), std::string::npos);
  // Removed while its day is still on the panel. Two seconds later the date has changed, and both
  // the panel and the cache file must have let go of the old schedule.
  std::remove(home.File("QX3YOTEI.CFG").c_str());
  PushIdle(2);
  PassesUntilScriptEnds();
  EXPECT_EQ(state.today, 21);
  EXPECT_FALSE(home.Exists("QX3YOTEI.TMP"));
  for (int row = 14; row <= 24; ++row) EXPECT_EQ(ScreenRow(row).find("sunday meeting"), std::string::npos) << row;
}

// The file reads everything after a ";" as a comment, so no form that writes to it takes one:
// "echo hi; sleep 1" would come back as "echo hi" at the next start.
TEST_F(MainLoopTest, NoLauncherFormPutsASemicolonIntoTheConfiguration) {
  const struct {
    const char* story;
    std::vector<KeyCode> open;       // the keys that reach the field
    std::vector<KeyCode> close;      // the keys that accept the form
    const char* written;
  } cases[] = {
      {"title", {'e'}, {KC_RETURN}, "Title[0]=a b\r\n"},
      {"directory", {'e', KC_DOWN}, {KC_RETURN}, "Directory[0]=a b\r\n"},
      {"command line", {'e', KC_DOWN, KC_DOWN}, {KC_RETURN}, "Program[0]=a b\r\n"},
      {"page title", {KC_SPACE, 'e'}, {KC_RETURN, KC_ESC}, "MenuTitle[0]=a b\r\n"},
      {"wallpaper", {'@'}, {KC_RETURN}, "WallPaper=a b\r\n"},
      {"saver command", {'@', KC_UP, KC_UP, KC_UP}, {KC_RETURN}, "SaverExec=a b\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    StartHeadless();
    state = LoopState{};
    WriteConfig("[Config]\n[Program]\n");
    Start();
    for (KeyCode key : c.open) PushKey(key);
    PushBytes("a; b;");
    for (KeyCode key : c.close) PushKey(key);
    // Quitting writes the accepted change, so the file can be read without waiting for the delayed
    // write.
    PushKey('q');
    PassesUntilScriptEnds();
    std::string file = home.Read("QX3_MENU.CFG");
    // "a; b;" loses both semicolons and keeps the blank, which leaves "a b".
    EXPECT_NE(file.find(c.written), std::string::npos) << file;
    // Looks through the whole file, so a semicolon under some other key would be found as well.
    EXPECT_EQ(file.find(';'), std::string::npos) << file;
  }
}

TEST_F(MainLoopTest, ASemicolonTypedIntoAFormIsRefusedWithWordsOnLine25) {
  Start();
  PushKey('e');
  PushBytes(";");
  PassesUntilScriptEnds();
  EXPECT_NE(ScreenRow(25).find(SJ("設定ファイルに書けません")), std::string::npos);
}

// A hangup, SIGTERM, Ctrl-C or Ctrl-\ within the two seconds of the delayed write: the change is
// written before the launcher ends, and a form open at that moment is dropped as ESC drops it.
TEST_F(MainLoopTest, AnEndingSignalWritesWhatWasChangedAndDropsAnOpenForm) {
  const struct {
    const char* story;
    int signal;
    std::vector<KeyCode> before;   // keys after the accepted edit, up to the signal
  } cases[] = {
      {"hangup right after RETURN", SIGHUP, {}},
      {"termination right after RETURN", SIGTERM, {}},
      {"hangup in the entry form", SIGHUP, {'e', 'B'}},
      {"termination in the page titles", SIGTERM, {KC_SPACE, 'e', 'B'}},
      {"hangup in the settings form", SIGHUP, {'@', 'B'}},
      {"termination in the quit question", SIGTERM, {KC_ESC}},
      {"Ctrl-C right after RETURN", SIGINT, {}},
      {"Ctrl-C in the entry form", SIGINT, {'e', 'B'}},
      {"Ctrl-\\ right after RETURN", SIGQUIT, {}},
      {"Ctrl-\\ in the settings form", SIGQUIT, {'@', 'B'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    StartHeadless();
    WriteConfig("[Config]\n[Program]\n");
    // The edit that must survive. No idle second follows it, so the delayed write has not happened
    // when the signal comes.
    PushKey('e');
    PushBytes("A");
    PushKey(KC_RETURN);
    for (KeyCode key : c.before) PushKey(key);
    PushEndingSignal(c.signal);
    // 128 plus the signal number is the shell's convention for a program ended by a signal, so a
    // hangup gives 129.
    EXPECT_EQ(Run(), 128 + c.signal);
    std::string file = home.Read("QX3_MENU.CFG");
    EXPECT_NE(file.find("Title[0]=A\r\n"), std::string::npos) << file;
    // A bare letter is enough to search for, since neither section name nor the Title key contains
    // a capital B.
    EXPECT_EQ(file.find('B'), std::string::npos) << "the open form was dropped: " << file;
    EXPECT_EQ(KeysLeft(), 0);
  }
}

TEST_F(MainLoopTest, AHangupWithNothingChangedLeavesTheFileAsItWas) {
  WriteConfig("[Config]\n[Program]\nTitle[0]=kept\n");
  std::string before = home.Read("QX3_MENU.CFG");
  PushIdle(1);
  PushEndingSignal(SIGHUP);
  EXPECT_EQ(Run(), 128 + SIGHUP);
  // Compared byte for byte: with nothing changed, the ending signal must not alter the file.
  EXPECT_EQ(home.Read("QX3_MENU.CFG"), before);
}

// An idle second is one pass, so the ten seconds give ten counted passes and move the clock by
// ten.
TEST_F(MainLoopTest, IdleLoopMakesOnePassPerSecondAndKeepsTheClockRunning) {
  Start();
  PushIdle(10);
  EXPECT_EQ(PassesUntilScriptEnds(), 10);
  EXPECT_EQ(ScreenText(2, 55, 78), "2026/12/20(sun) 10:00:10");
}

TEST_F(MainLoopTest, QWithoutAskingQuitsAndRemovesTheLaunchFiles) {
  home.Write("QX3_TEMP.BAT", "old batch");
  PushKey('Q');
  // Quitting ends with 1 and a launch with 0.
  EXPECT_EQ(Run(), 1);
  EXPECT_FALSE(home.Exists("QX3_TEMP.BAT")) << "deleted even though not written in this run";
  EXPECT_FALSE(home.Exists("QX3YOTEI.TMP"));
  EXPECT_EQ(GetCursorShape(), CURSOR_UNDERLINE);
  EXPECT_EQ(ScreenRow(2), std::string(80, ' '));
}

TEST_F(MainLoopTest, EscAsksAndOnlyYesQuits) {
  // The first question is answered with 'n' and the launcher goes on. RETURN at once accepts the
  // second, so this question opens on yes, unlike the one before a delete.
  PushKeys({KC_ESC, 'n', KC_ESC, KC_RETURN});
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(KeysLeft(), 0);
}

TEST_F(MainLoopTest, QuitWritesChangedConfiguration) {
  WriteConfig("[Config]\n[Program]\n");
  Start();
  EntryAt(state.config, 0, 0).title = "Changed";
  // A change made behind the forms' back has to set the flag by hand, or quitting would have
  // nothing to write.
  state.dirty = 1;
  DispatchKey(state, 'q');
  EXPECT_EQ(state.running, 0);
  EXPECT_EQ(state.dirty, 0);
  EXPECT_NE(home.Read("QX3_MENU.CFG").find("Title[0]=Changed\r\n"), std::string::npos);
}

TEST_F(MainLoopTest, QuitWithChangesThatCannotBeWrittenSaysSo) {
  Start();
  state.dirty = 1;
  // Taking the file away after the start is what makes the write fail here.
  std::remove(home.File("QX3_MENU.CFG").c_str());
  DispatchKey(state, 'q');
  EXPECT_EQ(state.running, 0);
  EXPECT_EQ(state.dirty, 1) << "the failed write leaves the flag set";
  // DispatchKey has merely ended the loop; the failure is reported in QuitLauncher. The empty
  // script stops it at the message, which is then still on the screen.
  EXPECT_THROW(QuitLauncher(state), ScriptExhausted) << "the message waits for a key";
  const std::string message = SJ("設定ファイルに書き込めませんでした");
  EXPECT_EQ(ScreenText(12, 10, 9 + static_cast<int>(message.size())), message);
}

TEST_F(MainLoopTest, ChangesReachTheFileTwoSecondsAfterTheLastKey) {
  // A long saver time keeps the saver out of this test. The next one covers the value 0.
  WriteConfig("[Config]\nSaverTime=100\n[Program]\n");
  Start();
  EntryAt(state.config, 0, 0).title = "Later";
  state.dirty = 1;
  PushIdle(2);
  RunLoopPass(state);
  RunLoopPass(state);   // one second idle: not yet
  EXPECT_EQ(home.Read("QX3_MENU.CFG").find("Later"), std::string::npos);
  PushIdle(1);
  RunLoopPass(state);   // two seconds idle
  EXPECT_NE(home.Read("QX3_MENU.CFG").find("Title[0]=Later"), std::string::npos);
  EXPECT_EQ(state.dirty, 0);
}

TEST_F(MainLoopTest, WithoutSaverTimeAnEditStillReachesTheFileTwoSecondsAfterTheLastKey) {
  Start();   // the first-start configuration: SaverTime=0, whose idle rule restarts every second
  PushKey('e');
  PushBytes("Pending");
  PushKey(KC_RETURN);
  PushIdle(1);
  PassesUntilScriptEnds();
  EXPECT_EQ(home.Read("QX3_MENU.CFG").find("Pending"), std::string::npos) << "one second: not yet";
  // The state lives on between the two calls, so these seconds follow the first one, and the edit
  // is written without another key.
  PushIdle(2);
  PassesUntilScriptEnds();
  EXPECT_NE(home.Read("QX3_MENU.CFG").find("Title[0]=Pending\r\n"), std::string::npos);
  EXPECT_EQ(state.dirty, 0);
}

TEST_F(MainLoopTest, SaverStartsInTheExactSecondAndPutsTheScreenBack) {
  WriteConfig("[Config]\nSaverTime=3\nSaverExec=saver --now\nWallPaper=wall\n[Program]\n");
  Start();
  std::string row6 = ScreenRow(6);
  // Replaces the running of commands. Clearing the screen here means that row 6 can match again
  // only if the launcher redraws it after the saver.
  SetCommandHook([](const std::string&) {
    ClearWindow();   // the saver paints over the whole screen
    return 0;
  });
  PushIdle(2);
  PushKey('x');   // a key two seconds in restarts the idle time
  // The saver is due three seconds after 'x', within these four. The wallpaper command then runs a
  // second time, because the saver has painted over it.
  PushIdle(4);
  PassesUntilScriptEnds();
  EXPECT_EQ(CommandsRun(), (std::vector<std::string>{"wall", "saver --now", "wall"}));
  EXPECT_EQ(ScreenRow(6), row6);
  EXPECT_EQ(GetCursorShape(), CURSOR_HIDDEN);
}

TEST_F(MainLoopTest, ModalScreenRestartsTheIdleTimeWhenItCloses) {
  WriteConfig("[Config]\nSaverTime=6\nSaverExec=saver\n[Program]\n");
  Start();
  PushKey('h');
  // Five seconds in the help and two after it are more than the six of the saver time, so the test
  // fails if time spent in the help counts as idle.
  PushIdle(5);
  PushKey('x');   // closes the help
  PushIdle(2);
  PassesUntilScriptEnds();
  EXPECT_TRUE(CommandsRun().empty());
}

TEST_F(MainLoopTest, WallpapersRotateEveryChangeTimeWithMoreThanOne) {
  WriteConfig("[Config]\nWallPaper=first\nWallPaper=second\nWallChangeTime=2\n[Program]\n");
  Start();   // 10:00:00 draws wallpaper 0
  // With a change every two seconds, the second wallpaper comes at 10:00:02 and the first again at
  // 10:00:04.
  PushIdle(4);
  PassesUntilScriptEnds();
  EXPECT_EQ(CommandsRun(), (std::vector<std::string>{"first", "second", "first"}));
}

TEST_F(MainLoopTest, OneWallpaperRunsAtStartAndNeverRotates) {
  // A change time of one second would be due four times below, so the single command shows that
  // rotation needs a second wallpaper.
  WriteConfig("[Config]\nWallPaper=only\nWallChangeTime=1\n[Program]\n");
  Start();
  PushIdle(4);
  PassesUntilScriptEnds();
  EXPECT_EQ(CommandsRun(), std::vector<std::string>{"only"});
}

TEST_F(MainLoopTest, StartingWallpaperIsDrawnFromTheTimeOfDay) {
  WriteConfig("[Config]\nWallPaper=w0\nWallPaper=w1\nWallPaper=w2\n[Program]\n");
  // This time picks index 2 of three. The seconds since midnight modulo three would give 36429 % 3
  // = 0, so that is not the rule.
  SetFakeTime(2026, 12, 20, 10, 7, 9);
  Start();
  EXPECT_EQ(CommandsRun(), std::vector<std::string>{"w2"});
  EXPECT_EQ(state.config.currentWallpaper, 2);
}

TEST_F(MainLoopTest, ReturnOnAnEntryWithoutCommandLineShowsTheMessageAndStays) {
  Start();
  // Pushed before the call because the message waits for its key inside DispatchKey.
  PushKey('x');   // dismisses the message
  DispatchKey(state, KC_RETURN);
  EXPECT_EQ(KeysLeft(), 0);
  EXPECT_EQ(state.running, 1);
  EXPECT_FALSE(home.Exists("QX3_TEMP.BAT"));
}

TEST_F(MainLoopTest, ReturnLaunchesTheCurrentEntryAndEndsWithExitCodeZero) {
  // Page 1, entry 4 is number 1 * 9 + 4 = 13.
  WriteConfig("[Program]\nTitle[13]=Build\nDirectory[13]=/src\nProgram[13]=make all\n");
  PushKey(KC_RETURN);
  EXPECT_EQ(Run({"1", "4"}), 0);
  EXPECT_EQ(home.Read("QX3_TEMP.BAT"), Dos("echo off\ncd /src\nmake all\nqx 1 4\n"));
}

TEST_F(MainLoopTest, DigitSelectsTheEntryAndLaunchesIt) {
  WriteConfig("[Program]\nProgram[2]=third\n");
  // Digits count from 1: '3' is entry 2, which is also the number written on the qx line.
  PushKey('3');
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(home.Read("QX3_TEMP.BAT"), Dos("echo off\nthird\nqx 0 2\n"));
}

// A launch ends the program, so a pending change has to be written by the same key press; no idle
// time follows for the delayed write.
TEST_F(MainLoopTest, LaunchWritesTheChangedConfigurationFirst) {
  WriteConfig("[Program]\nProgram[0]=game\n");
  Start();
  state.config.pageTitles[0] = "Saved";
  state.dirty = 1;
  DispatchKey(state, KC_RETURN);
  EXPECT_EQ(state.exitCode, 0);
  EXPECT_EQ(state.running, 0);
  EXPECT_NE(home.Read("QX3_MENU.CFG").find("MenuTitle[0]=Saved"), std::string::npos);
}

TEST_F(MainLoopTest, F1RunsTheEditorOnTheScheduleFileAndRedraws) {
  home.Write("planedt", "#!/bin/sh\n");
  WriteConfig("[Config]\n[Program]\n");
  Start();
  // The unsaved title must be in the file once F1 has been handled, and must also show on the
  // redrawn screen.
  state.config.pageTitles[0] = "Written";
  state.dirty = 1;
  // Stands in for an editor that leaves the screen blank, so the title bar and page title checked
  // below must have been drawn again.
  SetCommandHook([](const std::string&) {
    ClearWindow();
    return 0;
  });
  DispatchKey(state, KC_F1);
  // Both paths are quoted for the shell one by one, with a plain blank between them.
  EXPECT_EQ(CommandsRun(), std::vector<std::string>{ShellQuote(home.path + "planedt") + " " +
                                                   ShellQuote(home.path + "QX3YOTEI.CFG")});
  EXPECT_EQ(state.dirty, 0);
  EXPECT_NE(home.Read("QX3_MENU.CFG").find("MenuTitle[0]=Written"), std::string::npos);
  EXPECT_EQ(ScreenText(2, 3, 36), "Quix MENU version 3.31 for PC-98x1");
  EXPECT_EQ(ScreenText(4, 7, 15), " Written ");
}

TEST_F(MainLoopTest, F1WithoutTheEditorDoesNothing) {
  Start();
  DispatchKey(state, KC_F1);
  EXPECT_TRUE(CommandsRun().empty());
}

TEST_F(MainLoopTest, SlashStepsThePanelDayWithoutMarkingAChange) {
  Start();
  // Three settings in a ring: 0 goes to 1, 2 and back to 0. Stepping through them changes the view
  // and must not cause a write.
  const int expected[] = {1, 2, 0, 1};
  for (int selplan : expected) {
    DispatchKey(state, '/');
    EXPECT_EQ(state.config.selplan, selplan);
  }
  EXPECT_EQ(state.dirty, 0);
}

// Mouse reports through the loop, one pass each (a click is a press and a release).
MouseEvent Press(int column, int row, MouseButton button = MOUSE_LEFT) {
  // Leaves pressed at its default, which the tests take to be true; a release is made by clearing
  // it.
  MouseEvent event;
  event.button = button;
  event.column = column;
  event.row = row;
  return event;
}

TEST_F(MainLoopTest, AClickSelectsAnEntryAndASecondClickLaunchesIt) {
  WriteConfig("[Program]\nTitle[2]=Third\nProgram[2]=third\n");
  Start();
  // Row 10 is entry (10 - 6) / 2 = 2. The press and the release take one pass each, hence the two
  // passes below.
  PushClick(20, 10);   // the line of entry 3
  RunLoopPass(state);
  RunLoopPass(state);
  EXPECT_EQ(state.entry, 2);
  EXPECT_EQ(CellAt(6, 10).attr, 0x20E);
  EXPECT_EQ(state.running, 1);
  EXPECT_FALSE(home.Exists("QX3_TEMP.BAT"));
  PushIdle(1);         // well apart: two clicks, not a double click
  PushClick(20, 10);
  PassesUntilScriptEnds();
  EXPECT_EQ(state.exitCode, 0);
  EXPECT_EQ(home.Read("QX3_TEMP.BAT"), Dos("echo off\nthird\nqx 0 2\n"));
}

TEST_F(MainLoopTest, ADoubleClickOnAnEntryLaunchesIt) {
  WriteConfig("[Program]\nProgram[5]=sixth\n");
  PushClick(40, 16);
  // No idle second lies between the two clicks, which makes them a double click, and the entry
  // starts although entry 0 was selected before.
  PushClick(40, 16);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(home.Read("QX3_TEMP.BAT"), Dos("echo off\nsixth\nqx 0 5\n"));
}

struct ClickCase {
  const char* story;
  int column, row;
  int page, entry;
};

// Entries react on columns 6 to 47 of their own row, page labels on columns 2 and 3. A click on a
// label keeps the entry number. The start is page 4, entry 6, and no case clicks that entry
// itself, since a click on the selected one would launch it.
TEST_F(MainLoopTest, AClickMovesToTheEntryOrPageUnderItAndNowhereElse) {
  const ClickCase cases[] = {
      {"first column of entry 9", 6, 22, 4, 8},
      {"last column of entry 4", 47, 12, 4, 3},
      {"label of page 3", 2, 7, 2, 6},
      {"second half of the label of page 10", 3, 14, 9, 6},
      {"the page column's frame", 1, 7, 4, 6},
      {"past the end of an entry", 48, 12, 4, 6},
      {"the blank line between two entries", 20, 11, 4, 6},
      {"the page title line", 20, 4, 4, 6},
      {"the schedule panel", 60, 20, 4, 6},
      {"the bottom line without the editor", 5, 25, 4, 6},
  };
  for (const ClickCase& c : cases) {
    StartHeadless();
    state = LoopState{};
    Start({"4", "6"});
    DispatchMouse(state, Press(c.column, c.row));
    EXPECT_EQ(state.page, c.page) << c.story;
    EXPECT_EQ(state.entry, c.entry) << c.story;
    EXPECT_EQ(CellAt(2, 5 + c.page).attr, 0x20E) << c.story;
    EXPECT_EQ(state.running, 1) << c.story;
    EXPECT_TRUE(CommandsRun().empty()) << c.story;
  }
}

// The release, the right and the middle button all point at entry 3, so entry 0 remains selected
// only if every one of them is ignored.
TEST_F(MainLoopTest, OnlyALeftPressClicks) {
  Start();
  MouseEvent release = Press(20, 12);
  release.pressed = false;
  DispatchMouse(state, release);
  DispatchMouse(state, Press(20, 12, MOUSE_RIGHT));
  DispatchMouse(state, Press(20, 12, MOUSE_MIDDLE));
  EXPECT_EQ(state.entry, 0);
}

TEST_F(MainLoopTest, TheWheelMovesTheSelectionOverTheMenuAndTheMonthOverTheCalendar) {
  SetFakeTime(1997, 12, 15, 12, 0, 0);
  Start();
  DispatchMouse(state, Press(20, 11, MOUSE_WHEEL_DOWN));
  // A cell on the frame, and the one before on a blank line: the wheel works over the whole menu,
  // not just on the entries.
  DispatchMouse(state, Press(48, 23, MOUSE_WHEEL_DOWN));
  EXPECT_EQ(state.entry, 2);
  EXPECT_EQ(CellAt(6, 10).attr, 0x20E);
  DispatchMouse(state, Press(20, 6, MOUSE_WHEEL_UP));
  DispatchMouse(state, Press(20, 6, MOUSE_WHEEL_UP));
  // From entry 2 the three steps lead to 1, to 0 and round to 8.
  DispatchMouse(state, Press(20, 6, MOUSE_WHEEL_UP));
  EXPECT_EQ(state.entry, 8) << "up from the first entry wraps to the last";
  DispatchMouse(state, Press(60, 8, MOUSE_WHEEL_DOWN));
  EXPECT_EQ(state.calendarYear, 1998);
  EXPECT_EQ(state.calendarMonth, 1);
  EXPECT_NE(ScreenRowUtf8(4).find("1998年 1月"), std::string::npos);
  DispatchMouse(state, Press(80, 13, MOUSE_WHEEL_UP));
  // Together with the step before, this goes from January 1998 back to November 1997. The two
  // cells are opposite corners of the calendar.
  DispatchMouse(state, Press(50, 4, MOUSE_WHEEL_UP));
  EXPECT_EQ(state.calendarMonth, 11);
  DispatchMouse(state, Press(60, 20, MOUSE_WHEEL_UP));   // the schedule panel
  DispatchMouse(state, Press(2, 7, MOUSE_WHEEL_UP));     // the page column
  EXPECT_EQ(state.calendarMonth, 11);
  EXPECT_EQ(state.entry, 8);
  EXPECT_EQ(state.page, 0);
}

TEST_F(MainLoopTest, AClickOnTheEditorsHintStartsTheEditor) {
  home.Write("planedt", "#!/bin/sh\n");
  Start();
  DispatchMouse(state, Press(2, 25));
  DispatchMouse(state, Press(15, 25));
  EXPECT_TRUE(CommandsRun().empty()) << "beside the hint";
  DispatchMouse(state, Press(14, 25));
  EXPECT_EQ(CommandsRun(), std::vector<std::string>{ShellQuote(home.path + "planedt") + " " +
                                                   ShellQuote(home.path + "QX3YOTEI.CFG")});
}

TEST(ProgramDirectory, IsTheAbsoluteDirectoryOfTheProgram) {
  TempHome dir;
  // Made canonical because the temporary directory may be reached through a symbolic link, which
  // ProgramDirectory resolves. The closing slash lets callers append a file name directly.
  const std::string real = std::filesystem::canonical(dir.path).string() + "/";
  EXPECT_EQ(ProgramDirectory(dir.path + "qxmenu"), real);
  EXPECT_EQ(ProgramDirectory("/usr/bin/env"), "/usr/bin/");
  std::string cwd = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  EXPECT_EQ(ProgramDirectory("./qxmenu"), real);
  // The working directory belongs to the whole process, so it is put back before the temporary one
  // is removed. The check above is an EXPECT so that a failure still gets here.
  ASSERT_EQ(chdir(cwd.c_str()), 0);
}

TEST(ProgramDirectory, ProgramWithoutSlashIsFoundThroughPath) {
  TempHome dir;
  dir.Write("qx-probe", "#!/bin/sh\n");
  ASSERT_EQ(chmod(dir.File("qx-probe").c_str(), 0755), 0);
  std::string oldPath = std::getenv("PATH");
  // The first directory does not exist and must be passed over to reach the right one.
  setenv("PATH", ("/nonexistent:" + dir.path + ":/usr/bin").c_str(), 1);
  std::string home = ProgramDirectory("qx-probe");
  // Restored before the check, so later tests see the usual PATH even if it fails.
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(home, std::filesystem::canonical(dir.path).string() + "/");
}

// A pasted text is no commands: its letters, digits and line ends do nothing on the main screen,
// in the page list and in a question, while the keys typed around it still act.
TEST_F(MainLoopTest, APasteOnTheMainScreenChangesNothing) {
  WriteConfig("[Program]\nTitle[0]=First\nProgram[0]=first\nTitle[1]=Second\nProgram[1]=second\n");
  Start();
  ScreenCells before = TakeScreen();
  // The escape sequences around the text mark a bracketed paste. Typed by hand, these characters
  // would quit, launch and open forms.
  PushTerminalInput("\x1b[200~q1e\rpd2\x1b[201~");
  PassesUntilScriptEnds();
  EXPECT_EQ(state.running, 1);
  ExpectSameScreen(before);
  EXPECT_TRUE(CommandsRun().empty());
}

TEST_F(MainLoopTest, APasteInThePageListOrAQuestionDoesNothing) {
  WriteConfig("[Program]\nTitle[0]=First\nProgram[0]=first\nTitle[1]=Second\nProgram[1]=second\n");
  // The whole script is pushed before Start, which takes no input. It pastes into the page list,
  // closes it with ESC, opens the delete question, pastes an answer there and ends with a typed
  // ESC as no.
  PushKey('p');
  PushTerminalInput("\x1b[200~m\r2 \x1b[201~");
  PushKeys({KC_ESC, 'd'});
  PushTerminalInput("\x1b[200~y\r\x1b[201~");
  PushKey(KC_ESC);
  Start();
  PassesUntilScriptEnds();
  EXPECT_EQ(state.running, 1);
  // A pasted 'y' or line end accepted by the question would have emptied this entry.
  EXPECT_EQ(EntryAt(state.config, 0, 0).title, "First");
  EXPECT_EQ(EntryAt(state.config, 0, 1).title, "Second");
  EXPECT_TRUE(CommandsRun().empty());
  EXPECT_FALSE(home.Exists("QX3_TEMP.BAT"));
}

}  // namespace
