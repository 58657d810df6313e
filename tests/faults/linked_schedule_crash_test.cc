// A hard-linked schedule is overwritten in place; a sort or a move of old entries stopped at each
// step of its writes, as a kill -9 stops it, leaves the complete copy beside the file, and the next
// reader under the lock (the editor's start, the next rewrite, the launcher's cache build)
// completes the overwrite: every line once, both names still one file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "launcher/schedule_cache.h"
#include "machine/headless.h"
#include "machine/key_code.h"
#include "planedt/editor_loop.h"
#include "planedt/move_old.h"
#include "schedule_file/rewrite_lock.h"
#include "planedt/sort_schedule.h"
#include "schedule_file/temp_rewrite.h"
#include "system/write_steps.h"
#include "tests/other_process.h"
#include "tests/planedt/schedule_lines.h"
#include "tests/temp_dir.h"

namespace {

// Long enough that the overwrite's two halves cut lines apart.
std::string Schedule() {
  std::string text;
  for (int k = 0; k < 40; ++k) {
    text += "1997/0" + std::to_string(1 + k % 5) + "/" + std::to_string(10 + k % 17) + ",line " + std::to_string(k) + "\r\n";
    text += "mon,weekly " + std::to_string(k) + "\r\n";
  }
  return text;
}

struct Operation {
  const char* name;
  std::function<RewriteResult(const std::string& path)> run;
};

const Operation kOperations[] = {
    {"sort", [](const std::string& path) { return SortScheduleFile(path, 1997); }},
    {"move of old entries", [](const std::string& path) { return MoveOldEntriesFile(path, 1997, 3, 20); }},
};

struct Recovery {
  const char* story;
  std::function<void(const std::string& home, const std::string& path)> run;
};

const Recovery kRecoveries[] = {
    {"the editor's next start",
     [](const std::string&, const std::string& path) {
       StartHeadless();
       SetFakeTime(1997, 3, 20, 9, 0, 0);
       PushKey(KC_ESC);
       EXPECT_EQ(RunPlanEditor(path), 0);
     }},
    {"the next rewrite",
     [](const std::string&, const std::string& path) {
       EXPECT_EQ(TempRewrite(path, RewriteRule{REWRITE_COPY, 9999, ""}), RewriteResult::OK);
     }},
    {"the launcher's cache build",
     [](const std::string& home, const std::string& path) {
       StartHeadless();
       SetFakeTime(1997, 3, 20, 9, 0, 0);
       EXPECT_EQ(BuildScheduleCache(home), 0);
       // The move's journal is the editor's to finish; the file itself was whole already.
       RecoverScheduleFiles(path);
     }},
};

ino_t InodeOf(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_ino;
}

nlink_t LinksOf(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_nlink;
}

// The schedule's bytes after the operation ran to its end, from a plain copy of the file.
std::string FinishedText(const Operation& operation) {
  TempDir dir;
  dir.Write("QX3YOTEI.CFG", Schedule());
  EXPECT_EQ(operation.run(dir.File("QX3YOTEI.CFG")), RewriteResult::OK);
  return dir.Read("QX3YOTEI.CFG");
}

TEST(LinkedScheduleCrash, AfterAStopAtEveryStepOfTheOverwriteEachLineIsThereOnceUnderBothNames) {
  for (const Operation& operation : kOperations) {
    const std::string finished = FinishedText(operation);
    for (const Recovery& recovery : kRecoveries) {
      int step = 1;
      for (;; ++step) {
        TempDir home;
        std::filesystem::create_directory(home.File("elsewhere"));
        std::string path = home.File("QX3YOTEI.CFG");
        std::string other = home.File("elsewhere/yotei.dat");
        home.Write("QX3YOTEI.CFG", Schedule());
        ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
        std::vector<std::string> all = LinesOfBoth(path, home.File("yotei.old"));
        int status = RunInChild([&] {
          StopAtWriteStep(step);
          return ExitStatusOf(operation.run(path));
        });
        if (status == ExitStatusOf(RewriteResult::OK)) break;
        ASSERT_EQ(status, STOPPED_AT_STEP_STATUS) << operation.name << ", step " << step;
        recovery.run(home.path, path);
        std::string at = std::string(operation.name) + ", " + recovery.story + ", stopped at step " + std::to_string(step);
        // The file holds its old text or the new one whole, never a mixture.
        std::string text = home.Read("QX3YOTEI.CFG");
        EXPECT_TRUE(text == Schedule() || text == finished) << at;
        EXPECT_EQ(LinesOfBoth(path, home.File("yotei.old")), all) << at;
        EXPECT_EQ(InodeOf(path), InodeOf(other)) << at;
        EXPECT_EQ(LinksOf(path), 2u) << at;
        EXPECT_FALSE(home.Exists("QX3YOTEI.CFG.new~")) << at;
        EXPECT_FALSE(home.Exists("QX3YOTEI.CFG.len~")) << at;
        EXPECT_FALSE(home.HasFileStartingWith("yotei.tmp")) << at;
      }
      // The temporary, its rename to the copy, the record, the overwrite's halves and the two
      // removals at least.
      EXPECT_GE(step - 1, 8) << operation.name;
    }
  }
}

// A copy whose record never got written stands beside a file the overwrite had not touched yet:
// it goes, and the file keeps its text.
TEST(LinkedScheduleCrash, ACopyWithoutItsRecordIsRemovedAndTheFileKeepsItsText) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  dir.Write("yotei.dat", "mon,kept\r\n");
  dir.Write("yotei.dat.new~", "sun,never written\r\n");
  RecoverScheduleFiles(path);
  EXPECT_EQ(dir.Read("yotei.dat"), "mon,kept\r\n");
  EXPECT_FALSE(dir.Exists("yotei.dat.new~"));
}

// A record that does not match its copy means the copy is not the one the overwrite began from:
// nothing is written to the schedule then, and both stay for a look.
TEST(LinkedScheduleCrash, ARecordThatDoesNotFitItsCopyStopsEveryRewrite) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  dir.Write("yotei.dat", "mon,kept\r\n");
  dir.Write("yotei.dat.new~", "sun,short\r\n");
  dir.Write("yotei.dat.len~", "9999\r\n");
  EXPECT_EQ(TempRewrite(path, RewriteRule{REWRITE_ADD, 0, "tue,new\n"}), RewriteResult::NOT_WRITTEN);
  EXPECT_EQ(dir.Read("yotei.dat"), "mon,kept\r\n");
  EXPECT_TRUE(dir.Exists("yotei.dat.new~"));
  EXPECT_TRUE(dir.Exists("yotei.dat.len~"));
}

}  // namespace
