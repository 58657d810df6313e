// Two launchers on one home: each write puts only that launcher's own changes into the file as it
// is then, key by key, and a launcher takes in what another wrote at its next idle tick.
#include "launcher/shared_menu_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "system/file_lock.h"
#include "system/write_steps.h"
#include "tests/launcher/temp_home.h"
#include "tests/other_process.h"

namespace {

const std::string kFile = Dos(
    "; hand-made comment\n[Config]\nSaverTime=60\nSelPlan=0\nWallPaper=one\n[Program]\nMenuTitle[0]=Tools\n"
    "Title[0]=Editor\nDirectory[0]=/src\nProgram[0]=vi\nTitle[1]=Shell\nProgram[1]=bash\n");

// One launcher: its configuration in memory and what it last saw of the file.
struct Launcher {
  MenuConfig config;
  MenuConfigSeen seen;
  std::string home;
  explicit Launcher(const std::string& at) : home(at) { EXPECT_EQ(LoadMenuConfig(config, seen, home), 0); }
  int Save() { return SaveMenuConfig(config, seen, home); }
};

MenuConfig FileValues(const std::string& home) {
  MenuConfig config;
  EXPECT_EQ(ReadMenuConfig(config, home), 0);
  return config;
}

using Change = std::function<void(MenuConfig&)>;

TEST(SharedMenuConfig, BothLaunchersChangesReachTheFileWhoeverWritesLast) {
  const struct {
    const char* story;
    Change first, second;              // the first launcher writes first
    std::function<void(const MenuConfig&)> check;
  } kCases[] = {
      {"titles of two entries", [](MenuConfig& c) { EntryAt(c, 0, 0).title = "Vim"; },
       [](MenuConfig& c) { EntryAt(c, 0, 1).title = "Zsh"; },
       [](const MenuConfig& c) {
         EXPECT_EQ(EntryAt(c, 0, 0).title, "Vim");
         EXPECT_EQ(EntryAt(c, 0, 1).title, "Zsh");
       }},
      {"two fields of one entry", [](MenuConfig& c) { EntryAt(c, 0, 0).directory = "/home"; },
       [](MenuConfig& c) { EntryAt(c, 0, 0).commandLine = "emacs"; },
       [](const MenuConfig& c) {
         EXPECT_EQ(EntryAt(c, 0, 0).directory, "/home");
         EXPECT_EQ(EntryAt(c, 0, 0).commandLine, "emacs");
         EXPECT_EQ(EntryAt(c, 0, 0).title, "Editor");
       }},
      {"an entry deleted and a page title",
       [](MenuConfig& c) { EntryAt(c, 0, 1) = MenuEntry{}; },
       [](MenuConfig& c) { c.pageTitles[1] = "Games"; },
       [](const MenuConfig& c) {
         EXPECT_EQ(EntryAt(c, 0, 1), MenuEntry{});
         EXPECT_EQ(c.pageTitles[1], "Games");
         EXPECT_EQ(c.pageTitles[0], "Tools");
       }},
      {"the wallpaper list and a setting",
       [](MenuConfig& c) {
         c.wallpapers[1] = "two";
         c.wallpaperCount = 2;
       },
       [](MenuConfig& c) { c.saverTime = 300; },
       [](const MenuConfig& c) {
         EXPECT_EQ(c.wallpaperCount, 2);
         EXPECT_EQ(c.wallpapers[1], "two");
         EXPECT_EQ(c.saverTime, 300);
       }},
      {"the same key: the later write wins for it alone",
       [](MenuConfig& c) {
         EntryAt(c, 0, 0).title = "First";
         c.selplan = 2;
       },
       [](MenuConfig& c) { EntryAt(c, 0, 0).title = "Second"; },
       [](const MenuConfig& c) {
         EXPECT_EQ(EntryAt(c, 0, 0).title, "Second");
         EXPECT_EQ(c.selplan, 2);
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.story);
    TempHome home;
    home.Write("QX3_MENU.CFG", kFile);
    Launcher first(home.path), second(home.path);
    c.first(first.config);
    c.second(second.config);
    ASSERT_EQ(first.Save(), 0);
    ASSERT_EQ(second.Save(), 0);
    c.check(FileValues(home.path));
    // The later writer's view is the file; the earlier one's becomes it at its next tick.
    EXPECT_EQ(second.config, FileValues(home.path));
    EXPECT_EQ(PickUpMenuConfigChange(first.config, first.seen, home.path), 1);
    EXPECT_EQ(first.config, FileValues(home.path));
    EXPECT_NE(home.Read("QX3_MENU.CFG").find("; hand-made comment\r\n"), std::string::npos);
  }
}

TEST(SharedMenuConfig, AnotherLaunchersWriteIsPickedUpOnceWithTheOwnUnsavedChangeKept) {
  TempHome home;
  home.Write("QX3_MENU.CFG", kFile);
  Launcher writer(home.path), watcher(home.path);
  EXPECT_EQ(PickUpMenuConfigChange(watcher.config, watcher.seen, home.path), 0) << "nothing written yet";
  EntryAt(watcher.config, 1, 0).title = "Unsaved";
  EntryAt(writer.config, 0, 0).title = "Written";
  ASSERT_EQ(writer.Save(), 0);
  EXPECT_EQ(PickUpMenuConfigChange(watcher.config, watcher.seen, home.path), 1);
  EXPECT_EQ(EntryAt(watcher.config, 0, 0).title, "Written");
  EXPECT_EQ(EntryAt(watcher.config, 1, 0).title, "Unsaved");
  EXPECT_EQ(PickUpMenuConfigChange(watcher.config, watcher.seen, home.path), 0) << "taken in once";
  // The unsaved change is still this launcher's own and goes out with its next write.
  ASSERT_EQ(watcher.Save(), 0);
  EXPECT_EQ(EntryAt(FileValues(home.path), 1, 0).title, "Unsaved");
  EXPECT_EQ(EntryAt(FileValues(home.path), 0, 0).title, "Written");
}

// The other launcher in a second process, writing while this one holds its edit in memory.
TEST(SharedMenuConfig, AWriteOfASecondProcessSurvivesThisOnesLaterWrite) {
  TempHome home;
  home.Write("QX3_MENU.CFG", kFile);
  Launcher here(home.path);
  EntryAt(here.config, 2, 0).title = "Here";
  ASSERT_EQ(RunInChild([&] {
              Launcher there(home.path);
              EntryAt(there.config, 3, 0).title = "There";
              return there.Save();
            }),
            0);
  ASSERT_EQ(here.Save(), 0);
  MenuConfig file = FileValues(home.path);
  EXPECT_EQ(EntryAt(file, 2, 0).title, "Here");
  EXPECT_EQ(EntryAt(file, 3, 0).title, "There");
}

// While another process holds the configuration's lock, nothing is written or picked up; a link
// planted at the lock's name is never written through.
TEST(SharedMenuConfig, AHeldOrPlantedLockLeavesTheFileAlone) {
  TempHome home;
  home.Write("QX3_MENU.CFG", kFile);
  Launcher writer(home.path), watcher(home.path);
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t holder = StartChild([&] {
    FileLock lock;
    char answer = TakeFileLock(home.File("QX3_MENU.LCK"), LOCK_EXCLUSIVE, lock) == LOCK_TAKEN ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1) return 1;
    char ignored;
    close(release[1]);
    return static_cast<int>(read(release[0], &ignored, 1));
  });
  close(release[0]);
  char answer = 'n';
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  EntryAt(writer.config, 0, 0).title = "Blocked";
  EXPECT_EQ(writer.Save(), 1);
  EXPECT_EQ(home.Read("QX3_MENU.CFG"), kFile);
  // Written by hand meanwhile: the watcher waits for the lock's end to take it in.
  home.Write("QX3_MENU.CFG", kFile + Dos("Title[5]=ByHand\n"));
  EXPECT_EQ(PickUpMenuConfigChange(watcher.config, watcher.seen, home.path), 0);
  close(release[1]);
  WaitChild(holder);
  EXPECT_EQ(PickUpMenuConfigChange(watcher.config, watcher.seen, home.path), 1);
  EXPECT_EQ(EntryAt(watcher.config, 0, 5).title, "ByHand");
  ASSERT_EQ(writer.Save(), 0);

  unlink(home.File("QX3_MENU.LCK").c_str());
  symlink(home.File("victim").c_str(), home.File("QX3_MENU.LCK").c_str());
  std::string before = home.Read("QX3_MENU.CFG");
  EntryAt(writer.config, 0, 0).title = "Planted";
  EXPECT_EQ(writer.Save(), 1);
  EXPECT_EQ(home.Read("QX3_MENU.CFG"), before);
  EXPECT_FALSE(home.Exists("victim"));
}

// A hard-linked configuration written in place, stopped at every step of the write: the next
// launcher's start finds the file whole (old or new) under both names and no copy left.
TEST(SharedMenuConfig, AHardLinkedFileStoppedAtEveryStepIsWholeAtTheNextStart) {
  int step = 1;
  for (;; ++step) {
    TempHome home;
    home.Write("QX3_MENU.CFG", kFile);
    ASSERT_EQ(link(home.File("QX3_MENU.CFG").c_str(), home.File("menu.keep").c_str()), 0);
    int status = RunInChild([&] {
      Launcher launcher(home.path);
      for (int slot = 0; slot < SLOT_COUNT; ++slot) launcher.config.entries[slot].title = "Entry " + std::to_string(slot);
      StopAtWriteStep(step);
      return launcher.Save();
    });
    if (status == 0) break;
    ASSERT_EQ(status, STOPPED_AT_STEP_STATUS) << "step " << step;
    Launcher next(home.path);
    std::string at = "stopped at step " + std::to_string(step);
    std::string text = home.Read("QX3_MENU.CFG");
    bool old = text == kFile;
    bool written = EntryAt(next.config, 9, 8).title == "Entry 89" && EntryAt(next.config, 0, 0).title == "Entry 0";
    EXPECT_TRUE(old || written) << at;
    EXPECT_EQ(home.Read("menu.keep"), text) << at;
    struct stat a {}, b {};
    stat(home.File("QX3_MENU.CFG").c_str(), &a);
    stat(home.File("menu.keep").c_str(), &b);
    EXPECT_EQ(a.st_ino, b.st_ino) << at;
    EXPECT_FALSE(home.Exists("QX3_MENU.CFG.new~")) << at;
    EXPECT_FALSE(home.Exists("QX3_MENU.CFG.len~")) << at;
  }
  EXPECT_GE(step - 1, 7);
}

}  // namespace
