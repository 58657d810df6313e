// Two editors on one schedule file: while one holds the lock the other waits, is told the file is
// in use and changes nothing, in either order; run at the same time, no line is lost or doubled.
#include <gtest/gtest.h>

#include <vector>

#include "system/file_lock.h"
#include "machine/headless.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "planedt/editor_loop.h"
#include "planedt/move_old.h"
#include "schedule_file/rewrite_lock.h"
#include "planedt/sort_schedule.h"
#include "schedule_file/temp_rewrite.h"
#include "tests/other_process.h"
#include "tests/planedt/schedule_lines.h"
#include "tests/temp_dir.h"

namespace {

const std::string kSchedule = "mon,a\r\n1997/03/01,old b\r\n01/01,c\r\n";

bool ToldInUse() { return ScreenRowUtf8(25).find("予定ファイルは他で使用中です。") != std::string::npos; }

// The editor on `path` with these keys, until they run out.
void RunEditor(const std::string& path, std::initializer_list<KeyCode> keys) {
  StartHeadless();
  SetFakeTime(1997, 3, 10, 9, 0, 0);
  PushKeys(keys);
  EXPECT_THROW(RunPlanEditor(path), ScriptExhausted);
}

TEST(TwoEditors, WhileAnotherHoldsTheLockEveryRewriteIsToldAndChangesNothing) {
  const struct { const char* story; std::initializer_list<KeyCode> keys; } kCases[] = {
      {"delete", {'d', KC_RETURN}},
      {"edit", {'e', KC_UP, KC_UP, KC_RETURN, KC_RETURN}},
      {"sort", {'s', KC_RETURN}},
      {"move old entries", {'o', KC_RETURN}},
  };
  for (const auto& c : kCases) {
    TempDir dir;
    std::string path = dir.File("yotei.dat");
    dir.Write("yotei.dat", kSchedule);
    LockHolder other(path, LOCK_EXCLUSIVE);
    ASSERT_TRUE(other.taken);
    RunEditor(path, c.keys);
    EXPECT_TRUE(ToldInUse()) << c.story;
    EXPECT_EQ(dir.Read("yotei.dat"), kSchedule) << c.story;
    EXPECT_FALSE(dir.Exists("yotei.old")) << c.story;
    EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp")) << c.story;
  }
}

TEST(TwoEditors, InEitherOrderTheSecondIsToldAndTheFirstOnesChangeStands) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  dir.Write("yotei.dat", kSchedule);
  {
    // Another process first: it holds the lock, this editor's delete is refused.
    LockHolder other(path, LOCK_EXCLUSIVE);
    ASSERT_TRUE(other.taken);
    RunEditor(path, {'d', KC_RETURN});
    EXPECT_TRUE(ToldInUse());
    EXPECT_EQ(dir.Read("yotei.dat"), kSchedule);
  }
  // Once it let go, the same delete removes the line under the cursor, and only that.
  RunEditor(path, {'d', KC_RETURN});
  EXPECT_FALSE(ToldInUse());
  EXPECT_EQ(dir.Read("yotei.dat"), "1997/03/01,old b\r\n01/01,c\r\n");
  // This process first: while it holds the lock, an editor in another process is refused.
  FileLock mine;
  ASSERT_EQ(BeginScheduleRewrite(path, mine), RewriteResult::OK);
  int other = RunInChild([&] {
    RunEditor(path, {'d', KC_RETURN});
    return ToldInUse() ? 1 : 0;
  });
  EXPECT_EQ(other, 1);
  EXPECT_EQ(dir.Read("yotei.dat"), "1997/03/01,old b\r\n01/01,c\r\n");
  ReleaseFileLock(mine);
  EXPECT_EQ(RunInChild([&] { return ExitStatusOf(TempRewrite(path, RewriteRule{REWRITE_DELETE, 0, ""})); }),
            ExitStatusOf(RewriteResult::OK));
  EXPECT_EQ(dir.Read("yotei.dat"), "01/01,c\r\n");
}

// A file of many lines, every third one old on 10 March 1997, so a sort and a move both take a
// while and overlap when started together.
std::string ManyLines() {
  std::string lines;
  for (int k = 0; k < 3000; ++k) {
    if (k % 3 == 0) lines += "1996/" + std::to_string(1 + k % 12) + "/10,old " + std::to_string(k) + "\r\n";
    else lines += (k % 2 ? "mon" : "12/24") + std::string(",line ") + std::to_string(k) + "\r\n";
  }
  return lines;
}

TEST(TwoEditors, ASortAndAMoveStartedTogetherLoseAndDoubleNoLine) {
  const std::string schedule = ManyLines();
  for (int run = 0; run < 30; ++run) {
    TempDir dir;
    std::string path = dir.File("yotei.dat");
    dir.Write("yotei.dat", schedule);
    std::vector<std::string> all = SortedLines(path);
    bool sortFirst = run % 2 == 0;
    auto sort = [&] { return ExitStatusOf(SortScheduleFile(path, 1997)); };
    auto move = [&] { return ExitStatusOf(MoveOldEntriesFile(path, 1997, 3, 10)); };
    pid_t first = StartChild(sortFirst ? std::function<int()>(sort) : move);
    pid_t second = StartChild(sortFirst ? std::function<int()>(move) : sort);
    int firstResult = WaitChild(first);
    int secondResult = WaitChild(second);
    for (int result : {firstResult, secondResult}) EXPECT_TRUE(result == ExitStatusOf(RewriteResult::OK) || result == ExitStatusOf(RewriteResult::BUSY)) << result;
    EXPECT_EQ(LinesOfBoth(path, dir.File("yotei.old")), all) << "run " << run;
    EXPECT_FALSE(dir.Exists("yotei.jnl"));
    EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp"));
  }
}

TEST(TwoEditors, AddsFromManyEditorsAtOnceAreAllKeptOnce) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  dir.Write("yotei.dat", "");
  std::vector<pid_t> editors;
  for (int editor = 0; editor < 6; ++editor) {
    editors.push_back(StartChild([&, editor] {
      int added = 0;
      for (int k = 0; k < 5; ++k) {
        std::string line = "mon,editor " + std::to_string(editor) + " line " + std::to_string(k) + "\n";
        if (TempRewrite(path, RewriteRule{REWRITE_ADD, 0, line}) == RewriteResult::OK) ++added;
      }
      return added;
    }));
  }
  int added = 0;
  for (pid_t editor : editors) added += WaitChild(editor);
  std::vector<std::string> lines = SortedLines(path);
  EXPECT_EQ(static_cast<int>(lines.size()), added);
  EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end()) << "a line twice";
  EXPECT_GT(added, 0);
}

}  // namespace
