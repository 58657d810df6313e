// Files the launcher and the editor may not write, a schedule path that is a directory, a missing
// collective batch file and a launch batch that cannot be created: nothing is damaged, the user
// is told, and the launcher stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/file_length.h"
#include "launcher/menu_config.h"
#include "launcher/schedule_cache.h"
#include "machine/headless.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "planedt/editor_loop.h"
#include "tests/faults/fault_env.h"
#include "tests/faults/launcher_run.h"
#include "tests/temp_dir.h"
#include "tests/variable_for.h"

namespace {

// The two lines name weekdays and carry no date, so no entry is ever old. In the launcher tests
// the sun line is the one the panel can show on the Sunday that OnASunday sets.
const char* const SCHEDULE = "sun,meeting\r\nmon,gym\r\n";

// The user's private places for the cache, pinned for the test: no runtime directory, and a
// temporary directory that the user may write or not.
struct CachePlaces {
  // Members are built in the order they are declared, not in the order of use here: temporary must
  // stay above open and tmpdir, since both take its path. They are torn down in reverse, so the
  // directory outlives both.
  explicit CachePlaces(mode_t temporaryMode) : open(temporary.path, temporaryMode) {}
  TempDir temporary;
  ModeFor open;
  VariableFor runtime{"XDG_RUNTIME_DIR", std::nullopt};
  VariableFor tmpdir{"TMPDIR", temporary.path};
};

// A Sunday, whose entry is "meeting".
void OnASunday() { SetFakeTime(2026, 12, 20, 10, 0, 0); }

TEST_F(LauncherRun, InAReadOnlyHomeTheLauncherStartsShowsTheScheduleFromACacheElsewhereAndRefusesToLaunch) {
  home.Write("QX3_MENU.CFG", LargeConfig());
  home.Write("QX3YOTEI.CFG", SCHEDULE);
  // With 0777 the ordinary user can write the temporary directory, which leaves one place for the
  // cache once the home is closed.
  CachePlaces places(0777);
  ModeFor readOnly(home.path, 0555);
  // Root is not held back by permission bits, so every refusal below depends on running as an
  // ordinary user. The files and modes are set up first, and because user is declared last it ends
  // before the mode guards do.
  OrdinaryUser user;
  ASSERT_TRUE(user.active);
  OnASunday();
  // A message during Start would take this key instead of throwing ScriptExhausted, so the row
  // checks below decide the outcome.
  PushKey('x');
  Start();
  EXPECT_TRUE(RowShows(15, "meeting")) << "the panel reads the cache kept in the temporary directory";
  EXPECT_FALSE(RowShows(12, "予定を読み込めませんでした"));
  EXPECT_FALSE(home.Exists("QX3YOTEI.TMP"));
  PushKey(KC_RETURN);
  RunUntilKeysRunOut();
  EXPECT_TRUE(RowShows(12, "バッチファイルが作成できません"));
  EXPECT_EQ(state.running, 1);
  EXPECT_FALSE(home.Exists("QX3_TEMP.BAT"));
}

TEST_F(LauncherRun, WhereNoCacheCanBeKeptTheLauncherNamesTheHomeOnceAndThePanelStaysEmpty) {
  home.Write("QX3_MENU.CFG", LargeConfig());
  home.Write("QX3YOTEI.CFG", SCHEDULE);
  // Now 0555 closes the temporary directory as well as the home, so neither place can take the
  // cache.
  CachePlaces places(0555);
  ModeFor readOnly(home.path, 0555);
  OrdinaryUser user;
  ASSERT_TRUE(user.active);
  OnASunday();
  EXPECT_THROW(Start(), ScriptExhausted) << "the word about the cache waits for a key";
  EXPECT_TRUE(RowShows(12, "予定のキャッシュを置けません"));
  EXPECT_FALSE(RowShows(12, "予定を読み込めませんでした")) << "the schedule itself reads fine";
  // The exception left the first Start halfway, so the second run gets a new console, clock and
  // state. This time the key 'x' answers the message, Start returns, and row 15 can be checked.
  StartHeadless();
  OnASunday();
  state = LoopState{};
  PushKey('x');
  Start();
  EXPECT_FALSE(RowShows(15, "meeting"));
}

TEST_F(LauncherRun, InAReadOnlyHomeChangesStayInMemoryAndTheQuitSaysSo) {
  home.Write("QX3_MENU.CFG", LargeConfig());
  ModeFor readOnly(home.path, 0555);
  OrdinaryUser user;
  ASSERT_TRUE(user.active);
  Start();
  PushKey('e');
  PushBytes(" renamed");
  PushKey(KC_RETURN);
  // These idle seconds give the delayed write its chances to run before the quit; each must fail
  // without clearing dirty.
  PushIdle(3);
  PushKey('q');
  RunUntilKeysRunOut();
  EXPECT_EQ(state.dirty, 1);
  EXPECT_THROW(QuitLauncher(state), ScriptExhausted);
  EXPECT_TRUE(RowShows(12, "設定ファイルに書き込めませんでした"));
  EXPECT_EQ(home.Read("QX3_MENU.CFG"), LargeConfig());
}

TEST_F(LauncherRun, AReadOnlyConfigurationFileIsNotReplacedAndTheQuitSaysSo) {
  home.Write("QX3_MENU.CFG", LargeConfig());
  // The directory is open to everyone, so replacing the file by way of a temporary would succeed
  // there. Only the file's own 0444 can be the reason for the refusal.
  ModeFor writableHome(home.path, 0777);
  ModeFor readOnly(home.File("QX3_MENU.CFG"), 0444);
  OrdinaryUser user;
  ASSERT_TRUE(user.active);
  Start();
  EntryAt(state.config, 0, 0).title = "Changed";
  // The title was changed directly in memory, past the key handling, so the test marks the change
  // as pending itself.
  state.dirty = 1;
  PushKey('q');
  RunUntilKeysRunOut();
  EXPECT_EQ(state.dirty, 1);
  EXPECT_EQ(home.Read("QX3_MENU.CFG"), LargeConfig()) << "the file's own protection counts, not only the directory's";
  EXPECT_EQ(FileMode(home.File("QX3_MENU.CFG")), 0444u);
  EXPECT_FALSE(home.Exists("QX3_MENU.TMP"));
}

TEST_F(LauncherRun, TheConfigurationKeepsItsPermissionsThroughAWrite) {
  home.Write("QX3_MENU.CFG", LargeConfig());
  ModeFor privateFile(home.File("QX3_MENU.CFG"), 0600);
  Start();
  EntryAt(state.config, 0, 0).title = "Changed";
  // The write goes through a temporary file, so the 0600 has to be carried over to the file that
  // takes the old one's place.
  ASSERT_EQ(WriteMenuConfig(state.config, home.path), 0);
  EXPECT_NE(home.Read("QX3_MENU.CFG").find("Title[0]=Changed"), std::string::npos);
  EXPECT_EQ(FileMode(home.File("QX3_MENU.CFG")), 0600u) << "a private menu must not become readable by all";
}

TEST_F(LauncherRun, AScheduleThatIsADirectoryStartsTheLauncherAndSaysTheScheduleIsNotShown) {
  home.Write("QX3_MENU.CFG", LargeConfig());
  std::filesystem::create_directory(home.File("QX3YOTEI.CFG"));
  PushKey('x');
  Start();
  EXPECT_EQ(KeysLeft(), 0) << "the word about the schedule took the key";
  EXPECT_FALSE(home.Exists("QX3YOTEI.TMP"));
  EXPECT_EQ(ScreenText(2, 3, 36), "Quix MENU version 3.31 for PC-98x1");
}

struct BlockCase {
  const char* story;
  bool batchFileThere;
  mode_t batchFileMode;
};

TEST_F(LauncherRun, ABlockCallWithoutAReadableCollectiveBatchFileIsRefusedAndTheLauncherStays) {
  const BlockCase cases[] = {
      {"missing", false, 0644},
      {"not readable", true, 0000},
  };
  // The leading # makes this a block call, which needs QX3_BAT.CFG; a plain program such as vi
  // would not test it.
  home.Write("QX3_MENU.CFG", "[Program]\r\nTitle[0]=Build\r\nProgram[0]=#make all\r\n");
  home.Write("QX3YOTEI.CFG", SCHEDULE);
  ModeFor writableHome(home.path, 0777);
  for (const BlockCase& c : cases) {
    // Clears what the previous case left; removing a file that does not exist is no error.
    std::filesystem::remove(home.File("QX3_BAT.CFG"));
    // The file does hold the #make block, so in this case the refusal can come only from mode
    // 0000, not from a block that was not found.
    if (c.batchFileThere) home.Write("QX3_BAT.CFG", "#make\r\nmake %1\r\n//\r\n");
    ModeFor batchMode(home.File("QX3_BAT.CFG"), c.batchFileMode);
    OrdinaryUser user;
    ASSERT_TRUE(user.active);
    StartHeadless();
    state = LoopState{};
    Start();
    int64_t cacheLength = FileLength(home.File("QX3YOTEI.TMP"));
    PushKey(KC_RETURN);
    RunUntilKeysRunOut();
    EXPECT_TRUE(RowShows(12, "ひとまとめバッチファイルがありません")) << c.story;
    EXPECT_EQ(state.running, 1) << c.story;
    EXPECT_FALSE(home.Exists("QX3_TEMP.BAT")) << c.story;
    EXPECT_EQ(FileLength(home.File("QX3YOTEI.TMP")), cacheLength) << c.story;
  }
}

TEST_F(LauncherRun, ALaunchBatchThatCannotBeCreatedIsRefusedAfterTheChangesWereWritten) {
  home.Write("QX3_MENU.CFG", "[Program]\r\nTitle[0]=Editor\r\nProgram[0]=vi\r\n");
  // A directory at the batch file's name blocks its creation even for root, so this test needs no
  // ordinary user.
  std::filesystem::create_directory(home.File("QX3_TEMP.BAT"));
  Start();
  state.config.pageTitles[0] = "Saved";
  // The pending title must reach the configuration before the batch is tried, so it is saved even
  // though the launch is refused.
  state.dirty = 1;
  PushKey(KC_RETURN);
  RunUntilKeysRunOut();
  EXPECT_TRUE(RowShows(12, "バッチファイルが作成できません"));
  EXPECT_EQ(state.running, 1);
  EXPECT_NE(state.exitCode, 0);
  EXPECT_NE(home.Read("QX3_MENU.CFG").find("MenuTitle[0]=Saved"), std::string::npos);
}

class PlanedtReadOnly : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless();
    SetFakeTime(1997, 3, 10, 9, 0, 0);
    path = dir.File("yotei.dat");
    WriteBytes(path, SCHEDULE);
  }
  TempDir dir;
  std::string path;
};

// Copy, delete and sort rewrite the file; each must leave a file the user may not write alone.
TEST_F(PlanedtReadOnly, AReadOnlyScheduleFileIsNotReplacedAndLine25SaysSo) {
  const KeyCode commands[][2] = {{'c', KC_RETURN}, {'d', KC_RETURN}, {'s', KC_RETURN}};
  ModeFor writableDirectory(dir.path, 0777);
  ModeFor readOnly(path, 0444);
  OrdinaryUser user;
  ASSERT_TRUE(user.active);
  for (const auto& keys : commands) {
    StartHeadless();
    PushKeys({keys[0], keys[1]});
    EXPECT_THROW(RunPlanEditor(path), ScriptExhausted);
    EXPECT_EQ(ReadBytes(path), SCHEDULE) << static_cast<char>(keys[0]);
    EXPECT_EQ(FileMode(path), 0444u) << static_cast<char>(keys[0]);
    EXPECT_NE(ScreenRowUtf8(25).find("ファイルに書き込めませんでした。"), std::string::npos) << static_cast<char>(keys[0]);
  }
}

TEST_F(PlanedtReadOnly, InAReadOnlyDirectoryEveryRewriteLeavesTheFileAndLine25SaysSo) {
  // The move of old entries is included although SCHEDULE gives it nothing to move: it too must
  // report the failure.
  const KeyCode commands[][2] = {{'c', KC_RETURN}, {'d', KC_RETURN}, {'s', KC_RETURN}, {'o', KC_RETURN}};
  ModeFor readOnly(dir.path, 0555);
  OrdinaryUser user;
  ASSERT_TRUE(user.active);
  for (const auto& keys : commands) {
    StartHeadless();
    PushKeys({keys[0], keys[1]});
    EXPECT_THROW(RunPlanEditor(path), ScriptExhausted);
    EXPECT_EQ(ReadBytes(path), SCHEDULE) << static_cast<char>(keys[0]);
    EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp"));
    EXPECT_NE(ScreenRowUtf8(25).find("ファイルに書き込めませんでした。"), std::string::npos) << static_cast<char>(keys[0]);
  }
}

TEST_F(PlanedtReadOnly, TheScheduleFileKeepsItsPermissionsThroughARewrite) {
  ModeFor privateFile(path, 0600);
  PushKeys({'c', KC_RETURN});
  EXPECT_THROW(RunPlanEditor(path), ScriptExhausted);
  // The copy doubles the first line, so two lines become three. This proves that a rewrite took
  // place; without it the mode check would pass on an untouched file.
  EXPECT_EQ(ReadBytes(path), "sun,meeting\r\nsun,meeting\r\nmon,gym\r\n");
  EXPECT_EQ(FileMode(path), 0600u) << "a private schedule must not become readable by all";
}

}  // namespace
