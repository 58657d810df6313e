// A move of old entries stopped at each step of its writes, as a kill -9 would stop it: the next
// start of the editor, or the next move, takes it back or finishes it, and every line is then in
// exactly one of the schedule file and "yotei.old".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "machine/headless.h"
#include "machine/key_code.h"
#include "system/write_steps.h"
#include "planedt/editor_loop.h"
#include "planedt/move_old.h"
#include "schedule_file/rewrite_lock.h"
#include "schedule_file/temp_rewrite.h"
#include "tests/other_process.h"
#include "tests/planedt/schedule_lines.h"
#include "tests/temp_dir.h"

namespace {

// On 10 March 1997 lines a, c and e are old. "03/01" has no year and stays, and the last line has
// no line end, so a move must add one in the archive.
const std::string kSchedule = "1997/03/01,old a\r\nmon,kept b\r\n1996/12/31@10:00,old c\r\n03/01,kept d\r\n1997/03/09,old e";
const std::string kKept = "mon,kept b\r\n03/01,kept d\r\n";
const std::string kArchiveBefore = "1990/01/01,earlier\r\n";
// Built from kArchiveBefore, which must stay above it: constants of one file are initialised from
// top to bottom.
const std::string kArchiveAfter = kArchiveBefore + "1997/03/01,old a\r\n1996/12/31@10:00,old c\r\n1997/03/09,old e\r\n";

// One way in which the files are first touched after the stop, with the story used in failure
// messages.
struct Recovery {
  const char* story;
  std::function<void(const std::string& path)> run;
};

const Recovery kRecoveries[] = {
    {"the editor's next start", [](const std::string& path) {
       StartHeadless();
       SetFakeTime(1997, 3, 10, 9, 0, 0);
       // KC_ESC alone runs no command, so any repair comes from the start-up itself.
       PushKey(KC_ESC);
       EXPECT_EQ(RunPlanEditor(path), 0);
     }},
    {"the next move", [](const std::string& path) { EXPECT_EQ(MoveOldEntriesFile(path, 1997, 3, 10), RewriteResult::OK); }},
    {"the next rewrite of another kind",
     [](const std::string& path) { EXPECT_EQ(TempRewrite(path, RewriteRule{REWRITE_COPY, 99, ""}), RewriteResult::OK); }},
};

TEST(MoveOldCrash, AfterAStopAtEveryStepEachLineIsInExactlyOneFile) {
  int steps = 0;
  for (const Recovery& recovery : kRecoveries) {
    int step = 1;
    // Has no upper bound: it ends when `step` lies beyond the move's last write and the child
    // finishes normally.
    for (;; ++step) {
      TempDir dir;
      std::string path = dir.File("yotei.dat");
      std::string archive = dir.File("yotei.old");
      dir.Write("yotei.dat", kSchedule);
      dir.Write("yotei.old", kArchiveBefore);
      // Taken before the move, as the measure for lines lost or doubled later.
      std::vector<std::string> all = LinesOfBoth(path, archive);
      // Runs in a child because the stop ends the whole process. The step is set there alone, so
      // the recovery in this process runs without a stop.
      int status = RunInChild([&] {
        StopAtWriteStep(step);
        return ExitStatusOf(MoveOldEntriesFile(path, 1997, 3, 10));
      });
      if (status == ExitStatusOf(RewriteResult::OK)) break;
      // Any status but the planned stop means the move failed in another way, and the test ends
      // here.
      ASSERT_EQ(status, STOPPED_AT_STEP_STATUS) << "step " << step;
      recovery.run(path);
      std::string at = std::string(recovery.story) + ", stopped at step " + std::to_string(step);
      EXPECT_EQ(LinesOfBoth(path, archive), all) << at;
      // Taken back whole or finished whole; nothing in between.
      bool takenBack = dir.Read("yotei.old") == kArchiveBefore;
      bool finished = dir.Read("yotei.old") == kArchiveAfter;
      EXPECT_TRUE(takenBack || finished) << at;
      EXPECT_FALSE(dir.Exists("yotei.jnl")) << at;
      EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp")) << at;
      // Whatever was left, one more move gives what an uninterrupted one gives.
      ASSERT_EQ(MoveOldEntriesFile(path, 1997, 3, 10), RewriteResult::OK) << at;
      EXPECT_EQ(dir.Read("yotei.dat").substr(0, kKept.size()), kKept) << at;
      EXPECT_EQ(dir.Read("yotei.old"), kArchiveAfter) << at;
    }
    // The last `step` ran through without a stop, so the number of write steps is one less.
    steps = step - 1;
  }
  // The journal, the append in two halves, the temporary file, the rename and the journal's end.
  EXPECT_GE(steps, 8);
}

TEST(MoveOldCrash, AJournalCutShortIsRemovedAndNothingIsCutFromTheArchive) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  dir.Write("yotei.dat", kSchedule);
  dir.Write("yotei.old", kArchiveBefore);
  // Each one lacks a whole, readable pair of lines. A lone "0" taken as the archive's old length
  // would empty the archive.
  for (const char* journal : {"", "0", "0\r\n", "12\r\n1 2 3", "x\r\ny\r\n"}) {
    dir.Write("yotei.jnl", journal);
    RecoverScheduleFiles(path);
    EXPECT_FALSE(dir.Exists("yotei.jnl")) << journal;
    EXPECT_EQ(dir.Read("yotei.old"), kArchiveBefore) << journal;
    EXPECT_EQ(dir.Read("yotei.dat"), kSchedule) << journal;
  }
}

TEST(MoveOldCrash, AJournalThatIsALinkToNothingIsRemovedAndTheMoveGoesAhead) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  dir.Write("yotei.dat", kSchedule);
  dir.Write("yotei.old", kArchiveBefore);
  // A check that follows the link would report no journal, although the name is taken.
  std::filesystem::create_symlink(dir.File("nowhere"), dir.File("yotei.jnl"));
  ASSERT_EQ(MoveOldEntriesFile(path, 1997, 3, 10), RewriteResult::OK);
  EXPECT_EQ(dir.Read("yotei.old"), kArchiveAfter);
  EXPECT_FALSE(std::filesystem::is_symlink(dir.File("yotei.jnl")));
  // Writing the journal through the link would have created this file.
  EXPECT_FALSE(dir.Exists("nowhere"));
}

TEST(MoveOldCrash, WhileAnotherEditorHoldsTheLockItsJournalIsLeftAlone) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  dir.Write("yotei.dat", kSchedule);
  // The state a stopped move leaves: one line already appended, and a journal whose 20 is the byte
  // length of kArchiveBefore.
  dir.Write("yotei.old", kArchiveBefore + "1997/03/01,old a\r\n");
  dir.Write("yotei.jnl", "20\r\n1 2 3 4 5\r\n");
  LockHolder other(path, LOCK_EXCLUSIVE);
  // Without the lock held elsewhere the checks below would prove nothing.
  ASSERT_TRUE(other.taken);
  RecoverScheduleFiles(path);
  EXPECT_TRUE(dir.Exists("yotei.jnl"));
  // Had the journal been used, the archive would have been cut back to 20 bytes under the other
  // process.
  EXPECT_EQ(dir.Read("yotei.old"), kArchiveBefore + "1997/03/01,old a\r\n");
}

}  // namespace
