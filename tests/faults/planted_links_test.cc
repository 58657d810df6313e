// Links in the programs' directories: a link planted at the name of a temporary, batch or lock file
// is never written through, a link to nothing is a failed write, and a linked configuration or
// schedule stays linked with its target brought up to date.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "launcher/launch_entry.h"
#include "launcher/menu_config.h"
#include "launcher/schedule_cache.h"
#include "machine/headless.h"
#include "system/file_replace.h"
#include "calendar_io/import_merge.h"
#include "machine/key_code.h"
#include "planedt/editor_loop.h"
#include "planedt/move_old.h"
#include "schedule_file/temp_rewrite.h"
#include "tests/faults/fault_env.h"
#include "tests/launcher/temp_home.h"

namespace {

bool IsLink(const std::string& path) { return std::filesystem::is_symlink(std::filesystem::symlink_status(path)); }

TEST(PlantedLinks, NoTemporaryOrBatchFileIsWrittenThroughALinkAtItsName) {
  const struct {
    const char* name;
    std::function<int(const TempHome&)> write;   // 0 when the program's write succeeded
  } cases[] = {
      {"QX3_MENU.TMP",
       [](const TempHome& home) {
         MenuConfig config;
         ReadMenuConfig(config, home.path);
         EntryAt(config, 0, 0).title = "Edited";
         return WriteMenuConfig(config, home.path);
       }},
      {"QX3YOTEI.NEW", [](const TempHome& home) { return BuildScheduleCache(home.path); }},
      {"QX3_TEMP.BAT", [](const TempHome& home) { return WriteLaunchBatch("", "vi", 0, 0, home.path, false, 0) == LaunchResult::LAUNCHED ? 0 : 1; }},
      {"yotei.tmp",
       [](const TempHome& home) {
         RewriteRule rule;
         rule.newLine = "mon,added\n";
         return TempRewrite(home.File("yotei.dat"), rule) == RewriteResult::OK ? 0 : 1;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartHeadless();
    TempHome home;
    home.Write("QX3_MENU.CFG", Dos("[Config]\n[Program]\n"));
    home.Write("QX3YOTEI.CFG", Dos("sun,meeting\n"));
    home.Write("yotei.dat", Dos("sun,meeting\n"));
    home.Write("victim", "precious");
    std::filesystem::create_symlink(home.File("victim"), home.File(c.name));
    EXPECT_EQ(c.write(home), 0);
    EXPECT_EQ(home.Read("victim"), "precious");
    EXPECT_FALSE(IsLink(home.File(c.name)));
  }
}

TEST(PlantedLinks, ALinkedConfigurationAndScheduleStayLinksToTheirUpdatedTargets) {
  TempHome home;
  TempDir elsewhere;
  elsewhere.Write("menu.cfg", Dos("[Config]\n[Program]\n"));
  elsewhere.Write("yotei.dat", Dos("sun,meeting\n"));
  std::filesystem::create_symlink(elsewhere.File("menu.cfg"), home.File("QX3_MENU.CFG"));
  std::filesystem::create_symlink(elsewhere.File("yotei.dat"), home.File("yotei.dat"));

  MenuConfig config;
  ASSERT_EQ(ReadMenuConfig(config, home.path), 0);
  EntryAt(config, 0, 0).title = "Edited";
  ASSERT_EQ(WriteMenuConfig(config, home.path), 0);
  RewriteRule rule;
  rule.newLine = "mon,added\n";
  ASSERT_EQ(TempRewrite(home.File("yotei.dat"), rule), RewriteResult::OK);

  EXPECT_TRUE(IsLink(home.File("QX3_MENU.CFG")));
  EXPECT_TRUE(IsLink(home.File("yotei.dat")));
  EXPECT_NE(elsewhere.Read("menu.cfg").find("Title[0]=Edited\r\n"), std::string::npos);
  EXPECT_EQ(elsewhere.Read("yotei.dat"), Dos("mon,added\nsun,meeting\n"));
  EXPECT_FALSE(home.Exists("QX3_MENU.TMP") || elsewhere.Exists("QX3_MENU.TMP"));
  EXPECT_FALSE(home.Exists("yotei.tmp") || elsewhere.Exists("yotei.tmp"));
}

TEST(PlantedLinks, ADanglingConfigurationLinkIsNeitherFollowedNorReplaced) {
  TempHome home;
  std::filesystem::create_symlink(home.File("moved away"), home.File("QX3_MENU.CFG"));
  MenuConfig config;
  EXPECT_EQ(ReadMenuConfig(config, home.path), 1);
  EntryAt(config, 0, 0).title = "Edited";
  EXPECT_EQ(WriteMenuConfig(config, home.path), 1);
  EXPECT_TRUE(IsLink(home.File("QX3_MENU.CFG")));
  EXPECT_FALSE(home.Exists("moved away"));
}

// The copy is written whole first, so a full disk stops a hard-linked file's write before its
// first byte changes under any name.
TEST(PlantedLinks, AHardLinkedScheduleOnAFullDiskKeepsItsTextUnderEveryName) {
  TempDir dir;
  const std::string old = Dos("sun,meeting\n");
  dir.Write("yotei.dat", old);
  ASSERT_EQ(link(dir.File("yotei.dat").c_str(), dir.File("QX3YOTEI.CFG").c_str()), 0);
  int result;
  {
    FullDisk disk(100);
    result = ReplaceWholeFile(dir.File("yotei.dat"), dir.File("yotei.tmp"), std::string(500, 'x'));
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dir.Read("yotei.dat"), old);
  EXPECT_EQ(dir.Read("QX3YOTEI.CFG"), old);
  EXPECT_FALSE(dir.Exists("yotei.tmp"));
}

}  // namespace

namespace {

// A link that leads nowhere in the schedule's place or the archive's is a failed write: nothing is
// made at its end, the link stays, nothing moves. A link at the lock's name stops every rewrite
// and is told as such.
TEST(PlantedLinks, LinksToNothingAndALinkedLockAreFailedWritesThatMakeNothing) {
  const struct {
    const char* story;
    const char* linkName;   // the link to "gone", planted beside the schedule "yotei.dat"
    std::function<RewriteResult(const std::string& path)> write;
    RewriteResult result;
  } kCases[] = {
      {"move with a dangling yotei.old", "yotei.old",
       [](const std::string& path) { return MoveOldEntriesFile(path, 1997, 3, 10); }, RewriteResult::NOT_WRITTEN},
      {"import into a dangling schedule", "yotei.dat",
       [](const std::string& path) {
         IcsImport events;
         events.events.push_back(ImportedEvent{});
         events.events.back().lines = {"mon,added\n"};
         return ImportIntoSchedule(path, path, events, DatePlusDays(1997, 3, 10, 0), false).result;
       },
       RewriteResult::NOT_WRITTEN},
      {"rewrite with a linked yotei.lck", "yotei.lck",
       [](const std::string& path) { return TempRewrite(path, RewriteRule{REWRITE_ADD, 0, "mon,added\n"}); },
       RewriteResult::LOCK_NOT_PLAIN},
      {"move with a linked yotei.lck", "yotei.lck",
       [](const std::string& path) { return MoveOldEntriesFile(path, 1997, 3, 10); }, RewriteResult::LOCK_NOT_PLAIN},
  };
  const std::string schedule = Dos("1997/03/01,old\nmon,kept\n");
  for (const auto& c : kCases) {
    TempDir dir;
    if (std::string(c.linkName) != "yotei.dat") dir.Write("yotei.dat", schedule);
    std::filesystem::create_symlink(dir.File("gone"), dir.File(c.linkName));
    EXPECT_EQ(c.write(dir.File("yotei.dat")), c.result) << c.story;
    EXPECT_FALSE(dir.Exists("gone")) << c.story;
    EXPECT_TRUE(IsLink(dir.File(c.linkName))) << c.story;
    if (std::string(c.linkName) != "yotei.dat") {
      EXPECT_EQ(dir.Read("yotei.dat"), schedule) << c.story;
    }
    EXPECT_FALSE(dir.Exists("yotei.jnl")) << c.story;
    EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp")) << c.story;
  }
}

// The editor started on a schedule that is a link to nothing ends at once and makes no file there.
TEST(PlantedLinks, TheEditorOnADanglingScheduleLinkMakesNoFileAtItsEnd) {
  TempDir dir;
  std::filesystem::create_symlink(dir.File("gone"), dir.File("yotei.dat"));
  StartHeadless();
  PushKey(KC_ESC);
  EXPECT_EQ(RunPlanEditor(dir.File("yotei.dat")), 1);
  EXPECT_FALSE(dir.Exists("gone"));
  EXPECT_TRUE(IsLink(dir.File("yotei.dat")));
}

}  // namespace

namespace {

// In the editor, every command that rewrites names the planted lock on line 25 and changes nothing.
TEST(PlantedLinks, TheEditorNamesALockThatIsNotAPlainFile) {
  const struct {
    const char* story;
    std::initializer_list<KeyCode> keys;
  } kCases[] = {
      {"delete", {'d', KC_RETURN}},
      {"sort", {'s', KC_RETURN}},
      {"move old entries", {'o', KC_RETURN}},
  };
  for (const auto& c : kCases) {
    TempDir dir;
    const std::string schedule = Dos("mon,a\n1997/03/01,old b\n");
    dir.Write("yotei.dat", schedule);
    std::filesystem::create_directory(dir.File("yotei.lck"));
    StartHeadless();
    SetFakeTime(1997, 3, 10, 9, 0, 0);
    PushKeys(c.keys);
    EXPECT_THROW(RunPlanEditor(dir.File("yotei.dat")), ScriptExhausted);
    EXPECT_NE(ScreenRowUtf8(25).find("yotei.lck が通常のファイルではありません。"), std::string::npos) << c.story;
    EXPECT_EQ(dir.Read("yotei.dat"), schedule) << c.story;
    EXPECT_FALSE(dir.Exists("yotei.old")) << c.story;
  }
}

}  // namespace
