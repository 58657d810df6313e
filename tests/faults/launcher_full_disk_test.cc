// The launcher on a full disk (a file-size limit): its configuration, its schedule cache and the
// launch batch are written whole or not at all, the files it had stay byte for byte, and the user
// is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/file_length.h"
#include "launcher/menu_config.h"
#include "launcher/schedule_cache.h"
#include "machine/headless.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "tests/faults/fault_env.h"
#include "tests/faults/launcher_run.h"

namespace {

// Lines of the schedule that fall on the first days from the headless clock's Sunday, so the
// cache gets three records for each: far more than a few hundred bytes.
std::string SundaySchedule() {
  std::string lines;
  for (int k = 0; k < 20; ++k) lines += "sun,weekly meeting " + std::to_string(k) + "\r\n";
  return lines;
}

TEST_F(LauncherRun, AConfigurationWriteThatMeetsAFullDiskLeavesTheFileByteForByte) {
  const rlim_t limits[] = {0, 1, 1024, 3000};
  home.Write("QX3_MENU.CFG", LargeConfig());
  for (rlim_t limit : limits) {
    ReadMenuConfig(state.config, home.path);
    EntryAt(state.config, 0, 0).title = "Renamed";
    int result;
    {
      FullDisk disk(limit);
      result = WriteMenuConfig(state.config, home.path);
    }
    EXPECT_EQ(result, 1) << "limit " << limit;
    EXPECT_EQ(home.Read("QX3_MENU.CFG"), LargeConfig()) << "limit " << limit;
    EXPECT_FALSE(home.Exists("QX3_MENU.TMP")) << "limit " << limit;
  }
}

TEST_F(LauncherRun, ChangesThatMeetAFullDiskStayPendingAndTheQuitSaysSo) {
  home.Write("QX3_MENU.CFG", LargeConfig());
  Start();
  FullDisk disk(1024);
  PushKey('e');
  PushBytes(" renamed");
  PushKey(KC_RETURN);
  PushIdle(4);   // the delayed write is tried in each of these seconds
  PushKey('q');
  RunUntilKeysRunOut();
  EXPECT_EQ(state.running, 0);
  EXPECT_EQ(state.dirty, 1);
  EXPECT_EQ(home.Read("QX3_MENU.CFG"), LargeConfig());
  EXPECT_FALSE(home.Exists("QX3_MENU.TMP"));
  EXPECT_THROW(QuitLauncher(state), ScriptExhausted) << "the message waits for a key";
  EXPECT_TRUE(RowShows(12, "設定ファイルに書き込めませんでした"));
}

TEST_F(LauncherRun, OnceTheDiskHasRoomAgainTheNextDelayedWriteBringsTheFileUpToDate) {
  home.Write("QX3_MENU.CFG", LargeConfig());
  Start();
  {
    FullDisk disk(1024);
    PushKey('e');
    PushBytes(" renamed");
    PushKey(KC_RETURN);
    PushIdle(3);
    RunUntilKeysRunOut();
    EXPECT_EQ(home.Read("QX3_MENU.CFG"), LargeConfig());
  }
  PushIdle(1);
  RunUntilKeysRunOut();
  EXPECT_EQ(state.dirty, 0);
  EXPECT_NE(home.Read("QX3_MENU.CFG").find("Title[0]=Editor renamed\r\n"), std::string::npos);
}

TEST_F(LauncherRun, PageTitlesThatMeetAFullDiskLeaveTheFileAndTheUserIsTold) {
  home.Write("QX3_MENU.CFG", LargeConfig());
  Start();
  FullDisk disk(1024);
  PushKeys({KC_SPACE, 'e'});
  PushBytes("Tools");
  PushKey(KC_RETURN);   // the titles are taken and written at once
  RunUntilKeysRunOut();
  EXPECT_EQ(home.Read("QX3_MENU.CFG"), LargeConfig());
  EXPECT_TRUE(RowShows(12, "設定ファイルに書き込めませんでした"))
      << "the page list writes its changes itself, so it must say when that failed";
}

// After the message the list is drawn in its box again, not from the screen's top-left corner
// over the title bar; the change stays marked, so the next write tries again and quitting warns.
TEST_F(LauncherRun, APageChangeThatMeetsAFullDiskIsKeptPendingAndTheListStaysInItsBox) {
  const struct {
    const char* story;
    std::vector<KeyCode> keys;
  } cases[] = {
      {"an exchange of pages", {'m', KC_DOWN, KC_RETURN}},
      {"a title edit", {'e', 'T', KC_RETURN}},
  };
  for (const auto& c : cases) {
    for (bool closeTheList : {false, true}) {
      SCOPED_TRACE(c.story);
      StartHeadless();
      state = LoopState{};
      home.Write("QX3_MENU.CFG", LargeConfig());
      Start();
      std::string titleBar = ScreenRow(2);
      FullDisk disk(1024);
      PushKey(KC_SPACE);
      for (KeyCode key : c.keys) PushKey(key);
      PushKey(KC_SPACE);   // takes the message away
      if (!closeTheList) {
        RunUntilKeysRunOut();   // the list waits for its next key
        EXPECT_EQ(ScreenRow(2), titleBar);
        EXPECT_EQ(ScreenText(9, 11, 13), "1.[");
        EXPECT_EQ(ScreenText(18, 11, 13), "0.[");
        continue;
      }
      PushKeys({KC_ESC, 'q'});
      RunUntilKeysRunOut();
      EXPECT_EQ(state.running, 0);
      EXPECT_EQ(state.dirty, 1);
      EXPECT_EQ(home.Read("QX3_MENU.CFG"), LargeConfig());
      EXPECT_THROW(QuitLauncher(state), ScriptExhausted) << "quitting warns of the unsaved change";
      EXPECT_TRUE(RowShows(12, "設定ファイルに書き込めませんでした"));
    }
  }
}

TEST_F(LauncherRun, AScheduleCacheThatMeetsAFullDiskLeavesNoHalfCacheAndTheScheduleUntouched) {
  home.Write("QX3YOTEI.CFG", SundaySchedule());
  ASSERT_EQ(BuildScheduleCache(home.path), 0);
  ASSERT_GT(FileLength(home.File("QX3YOTEI.TMP")), 1024);
  int result;
  {
    FullDisk disk(1024);
    result = BuildScheduleCache(home.path);
  }
  EXPECT_NE(result, 0);
  EXPECT_FALSE(home.Exists("QX3YOTEI.TMP")) << "no cache rather than a cut one";
  EXPECT_FALSE(home.Exists("QX3YOTEI.NEW"));
  EXPECT_EQ(home.Read("QX3YOTEI.CFG"), SundaySchedule());
}

TEST_F(LauncherRun, AStartWhoseScheduleCannotBeCachedSaysTheScheduleIsNotShown) {
  home.Write("QX3_MENU.CFG", LargeConfig());
  home.Write("QX3YOTEI.CFG", SundaySchedule());
  FullDisk disk(1024);
  EXPECT_THROW(Start(), ScriptExhausted) << "the message waits for a key";
  EXPECT_TRUE(RowShows(12, "予定を読み込めませんでした"))
      << "an empty panel would tell the user that today holds nothing";
  EXPECT_EQ(home.Read("QX3YOTEI.CFG"), SundaySchedule());
}

TEST_F(LauncherRun, ALaunchThatMeetsAFullDiskIsRefusedWithTheMessageAndTheLauncherStays) {
  home.Write("QX3_MENU.CFG", LargeConfig());
  home.Write("QX3YOTEI.CFG", SundaySchedule());
  Start();
  int64_t cacheLength = FileLength(home.File("QX3YOTEI.TMP"));
  FullDisk disk(10);
  PushKey(KC_RETURN);
  RunUntilKeysRunOut();
  EXPECT_TRUE(RowShows(12, "バッチファイルが作成できません"));
  EXPECT_EQ(state.running, 1);
  EXPECT_NE(state.exitCode, 0);
  EXPECT_FALSE(home.Exists("QX3_TEMP.BAT"));
  EXPECT_EQ(FileLength(home.File("QX3YOTEI.TMP")), cacheLength) << "the cache stays for the panel";
  EXPECT_EQ(home.Read("QX3_MENU.CFG"), LargeConfig());
}

TEST_F(LauncherRun, AFirstStartOnAFullDiskLeavesNoEmptyConfigurationAndTheNextStartCreatesIt) {
  {
    FullDisk disk(0);
    Start();
    EXPECT_FALSE(home.Exists("QX3_MENU.CFG")) << "an empty file would take every later write without its sections";
    EntryAt(state.config, 0, 0).title = "Typed";
    state.dirty = 1;
    PushKey('q');
    RunUntilKeysRunOut();
    EXPECT_EQ(state.dirty, 1) << "the change was not written, and is not taken as written";
  }
  StartHeadless();
  state = LoopState{};
  Start();
  EXPECT_EQ(home.Read("QX3_MENU.CFG"), "[Config]\r\n\r\n[Program]\r\n\r\n");
}

}  // namespace
