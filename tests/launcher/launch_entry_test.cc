// Launching an entry: the lines of QX3_TEMP.BAT, blocks of QX3_BAT.CFG, failures and the screen.
#include "launcher/launch_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "launcher/menu_config.h"
#include "machine/headless.h"
#include "machine/text_console.h"
#include "tests/launcher/temp_home.h"

namespace {

// Launches entries from a temporary home directory and checks the batch file written there, the
// refusals and the state the screen is left in. Write goes straight to WriteLaunchBatch and so
// tests the file alone, while LaunchForcedEntry and the later tests call LaunchEntry, which also
// handles cursor, screen and line mode. SetUp plants a schedule cache file in the home, whose
// content shows afterwards whether a launch touched it.
class LaunchEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless();
    home.Write("QX3YOTEI.TMP", "cache");
  }

  // The defaults let a test name just what it is about. The saved mode shows up in the file when
  // the force flag is set, as a third number on the qx line.
  LaunchResult Write(const std::string& directory, const std::string& command, int page = 0, int entry = 0,
            int force25 = 0, uint8_t savedMode = 0) {
    return WriteLaunchBatch(directory, command, page, entry, home.path, force25 != 0, savedMode);
  }

  std::string Batch() const { return home.Read("QX3_TEMP.BAT"); }

  // Launches "game" at page 0, entry 0 with its force-25 flag set, from the launcher's mode 80
  // with mode 82 saved as the user's.
  LaunchResult LaunchForcedEntry() {
    // The current mode 80 and the saved mode 82 differ, so a test can tell which of them stays
    // active and which is written.
    SetTextMode(80);
    ScreenModeState mode;
    mode.savedMode = 82;
    EntryAt(config, 0, 0).commandLine = "game";
    EntryAt(config, 0, 0).force25 = true;
    return LaunchEntry(config, 0, 0, home.path, false, mode);
  }

  // Starts with the 30-line option off, which the tests of the force flag rely on or override.
  MenuConfig config;
  TempHome home;
};

// One call of Write and the complete file expected from it. The lines are written with plain "\n"
// here and pass through Dos() for the comparison.
struct BatchCase {
  const char* story;
  const char* directory;
  const char* command;
  int page, entry, force25;
  uint8_t savedMode;
  const char* lines;
};

// The order is fixed: echo off, the drive if the directory names one, cd if there is a directory,
// the program, then qx with page and entry counted from 0. "B:\TOOLS\ED" gives both "B:" and "cd
// B:\TOOLS\ED", while "/home/user/games" gives the cd line alone.
TEST_F(LaunchEntryTest, BatchFileLinesForPlainCommands) {
  const BatchCase cases[] = {
      {"a DOS entry with drive, directory and a batch command, case kept", "B:\\TOOLS\\ED",
       "ED.BAT NOTES.TXT", 2, 4, 0, 0,
       "echo off\nB:\ncd B:\\TOOLS\\ED\ncommand /c ED.BAT NOTES.TXT\nqx 2 4\n"},
      {"no directory gives no drive and no cd line", "", "game.exe", 0, 0, 0, 0, "echo off\ngame.exe\nqx 0 0\n"},
      {"a directory without drive gives only the cd line", "/home/user/games", "./Nethack -u Ann", 9, 8, 0, 0,
       "echo off\ncd /home/user/games\n./Nethack -u Ann\nqx 9 8\n"},
      {"upper-case .BAT goes through command /c as typed", "", "GAME.BAT", 1, 1, 0, 0,
       "echo off\ncommand /c GAME.BAT\nqx 1 1\n"},
      {"lower-case .bat too", "", "game.bat", 1, 1, 0, 0, "echo off\ncommand /c game.bat\nqx 1 1\n"},
      {"a .bat that is not the program's ending is an argument, run as it stands", "", "game --config=x.bat", 1, 1,
       0, 0, "echo off\ngame --config=x.bat\nqx 1 1\n"},
      {"mixed-case .Bat too", "", "run.Bat -x", 1, 1, 0, 0, "echo off\ncommand /c run.Bat -x\nqx 1 1\n"},
      {"an .EXE is written as typed", "", "GAME.EXE", 1, 1, 0, 0, "echo off\nGAME.EXE\nqx 1 1\n"},
      {"forcing 25 lines carries the saved mode", "", "game", 3, 5, 1, 82, "echo off\ngame\nqx 3 5 82\n"},
  };
  for (const BatchCase& c : cases) {
    // ASSERT, because after a refused launch Batch() could still read the file of the case before.
    ASSERT_EQ(Write(c.directory, c.command, c.page, c.entry, c.force25, c.savedMode), LaunchResult::LAUNCHED) << c.story;
    EXPECT_EQ(Batch(), Dos(c.lines)) << c.story;
  }
}

// "#name" opens a block and "//" closes it. The second "#build" differs from the first only in
// case and shows that the first match wins; the last block has neither "//" nor a line end.
constexpr const char* BLOCK_FILE =
    "#Build\r\ncd %1\r\nmake %2 %3\r\n//\r\n"
    "#Echo\r\necho %0 [%9] 100%\r\nKEEP Upper  \r\n//\r\n"
    "outside any block\r\n"
    "#build\r\nnever reached\r\n//\r\n"
    "#Tail\nlast line %1";

// Holds just the program's own lines; the test puts the echo, cd and qx lines around them.
struct BlockCase {
  const char* story;
  const char* command;
  const char* programLines;
};

// Words are split at single blanks. "#Build  x" therefore has an empty first word and "x" as its
// second: "cd %1" becomes "cd " and "make %2 %3" becomes "make x ", since the missing third word
// leaves nothing. A percent sign with no digit after it, as in "100%", stays.
TEST_F(LaunchEntryTest, BlockCallsCopyTheBodyWithTheirWordsFilledIn) {
  home.Write("QX3_BAT.CFG", BLOCK_FILE);
  const BlockCase cases[] = {
      {"name found without regard to case; extra words ignored, a missing word puts nothing in",
       "#build src all", "cd src\nmake all \n"},
      {"%0 is the block name as called; lines without % stay exactly, trailing blanks too",
       "#ECHO a b c d e f g h i j k", "echo #ECHO [i] 100%\nKEEP Upper  \n"},
      {"two blanks in a row give an empty word", "#Build  x", "cd \nmake x \n"},
      {"an unknown block gives no program lines", "#none", ""},
      {"a block at the end of the file without \"//\" or line end", "#tail end", "last line end\n"},
  };
  for (const BlockCase& c : cases) {
    ASSERT_EQ(Write("/src", c.command, 4, 2), LaunchResult::LAUNCHED) << c.story;
    EXPECT_EQ(Batch(), Dos(std::string("echo off\ncd /src\n") + c.programLines + "qx 4 2\n")) << c.story;
  }
}

TEST_F(LaunchEntryTest, TheEndOfFileMarkOfADosCollectiveBatchFileIsNoBatchLine) {
  // The mark has to end the literal, since a hex escape swallows any hex digits that follow it.
  home.Write("QX3_BAT.CFG", "#Build\r\nmake %1\x1A");
  ASSERT_EQ(Write("", "#build all"), LaunchResult::LAUNCHED);
  EXPECT_EQ(Batch(), Dos("echo off\nmake all\nqx 0 0\n"));
}

TEST_F(LaunchEntryTest, ReturnOnAnEntryWithoutCommandLineWritesNothing) {
  EXPECT_EQ(Write("/somewhere", ""), LaunchResult::NO_COMMAND);
  EXPECT_FALSE(home.Exists("QX3_TEMP.BAT"));
  EXPECT_EQ(home.Read("QX3YOTEI.TMP"), "cache");
}

// The fresh home holds no QX3_BAT.CFG, so the block cannot be looked up and the launch is refused
// before a batch file appears.
TEST_F(LaunchEntryTest, BlockCallWithoutTheCollectiveBatchFileWritesNothing) {
  EXPECT_EQ(Write("", "#build src"), LaunchResult::NO_BATCH_FILE);
  EXPECT_FALSE(home.Exists("QX3_TEMP.BAT"));
  EXPECT_EQ(home.Read("QX3YOTEI.TMP"), "cache");
}

TEST_F(LaunchEntryTest, BatchFileThatCannotBeCreatedRefusesTheLaunch) {
  // A directory of that name cannot be opened for writing, not even by root, whom permission bits
  // would not stop.
  ASSERT_EQ(mkdir(home.File("QX3_TEMP.BAT").c_str(), 0700), 0);
  EXPECT_EQ(Write("", "game"), LaunchResult::CANNOT_WRITE);
  EXPECT_EQ(home.Read("QX3YOTEI.TMP"), "cache");
}

// The launcher qx starts after the launch decides whether the cache is still good.
TEST_F(LaunchEntryTest, SuccessfulLaunchLeavesTheScheduleCacheForTheNextStart) {
  ASSERT_EQ(Write("", "game"), LaunchResult::LAUNCHED);
  EXPECT_EQ(home.Read("QX3YOTEI.TMP"), "cache");
}

TEST_F(LaunchEntryTest, LaunchGivesTheScreenBackWithTheUsersLineMode) {
  config.thirtyLine = 1;
  SetTextMode(80);
  // Hidden cursor, text on the screen and mode 80 each differ from what is expected after the
  // launch, so none of the checks can pass by itself.
  SetCursorShape(CURSOR_HIDDEN);
  ConsolePuts("menu on screen");
  ScreenModeState mode;
  mode.savedMode = 82;
  EntryAt(config, 0, 0).commandLine = "game";
  ASSERT_EQ(LaunchEntry(config, 0, 0, home.path, false, mode), LaunchResult::LAUNCHED);
  EXPECT_EQ(GetCursorShape(), CURSOR_UNDERLINE);
  EXPECT_EQ(ScreenRow(1), std::string(80, ' '));
  EXPECT_EQ(CurrentTextMode(), 82);
}

// With the 30-line option on, a forced entry stays in mode 80 and the user's mode 82 travels on
// the qx line, from where the next start can take it as its third argument.
TEST_F(LaunchEntryTest, ForcedTwentyFiveLinesKeepTheLaunchersMode) {
  config.thirtyLine = 1;
  ASSERT_EQ(LaunchForcedEntry(), LaunchResult::LAUNCHED);
  EXPECT_EQ(CurrentTextMode(), 80);
  EXPECT_EQ(Batch(), Dos("echo off\ngame\nqx 0 0 82\n"));
}

// The option is off here, so the same entry gets no third number and the mode is not switched.
TEST_F(LaunchEntryTest, TheEntrysFlagCountsOnlyWhileTheLauncherControlsTheLineMode) {
  ASSERT_EQ(LaunchForcedEntry(), LaunchResult::LAUNCHED);
  EXPECT_EQ(Batch(), Dos("echo off\ngame\nqx 0 0\n"));
  EXPECT_EQ(CurrentTextMode(), 80);
}

TEST_F(LaunchEntryTest, FailedLaunchLeavesTheScreenAlone) {
  SetCursorShape(CURSOR_HIDDEN);
  ConsolePuts("menu on screen");
  // The entry of a default menu has no command line, so the launch is refused and cursor and text
  // must remain.
  EXPECT_EQ(LaunchEntry(config, 0, 0, home.path, false, ScreenModeState{}), LaunchResult::NO_COMMAND);
  EXPECT_EQ(GetCursorShape(), CURSOR_HIDDEN);
  EXPECT_EQ(ScreenText(1, 1, 14), "menu on screen");
}

}  // namespace
