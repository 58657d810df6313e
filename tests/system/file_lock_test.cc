// The lock file between processes: one writer or many readers, a short wait then "busy", no lock
// through anything but a plain file at its name; new files never made through a link; the seam that stops a write.
#include "system/file_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "system/file_replace.h"
#include "system/write_steps.h"
#include "tests/other_process.h"
#include "tests/temp_dir.h"

namespace {

// The lock a child process gets on `lockPath` while this process holds `held` (or nothing).
int ChildLock(const std::string& lockPath, LockKind kind) {
  return RunInChild([&] {
    FileLock lock;
    return static_cast<int>(TakeFileLock(lockPath, kind, lock));
  });
}

TEST(FileLock, OneWriterAtATimeAndReadersBesideEachOther) {
  TempDir dir;
  std::string lockPath = dir.File("f.lck");
  const struct { LockKind held, wanted; LockResult result; } kCases[] = {
      {LOCK_EXCLUSIVE, LOCK_EXCLUSIVE, LOCK_BUSY},
      {LOCK_EXCLUSIVE, LOCK_SHARED, LOCK_BUSY},
      {LOCK_SHARED, LOCK_EXCLUSIVE, LOCK_BUSY},
      {LOCK_SHARED, LOCK_SHARED, LOCK_TAKEN},
  };
  for (const auto& c : kCases) {
    FileLock held;
    ASSERT_EQ(TakeFileLock(lockPath, c.held, held), LOCK_TAKEN);
    EXPECT_EQ(ChildLock(lockPath, c.wanted), c.result) << c.held << " " << c.wanted;
    ReleaseFileLock(held);
    EXPECT_EQ(ChildLock(lockPath, c.wanted), LOCK_TAKEN) << "after the release";
  }
}

TEST(FileLock, ALockEndsWithTheProcessThatHeldIt) {
  TempDir dir;
  std::string lockPath = dir.File("f.lck");
  // The child is stopped as a kill would stop it, in the middle of holding the lock.
  EXPECT_EQ(RunInChild([&] {
              FileLock lock;
              if (TakeFileLock(lockPath, LOCK_EXCLUSIVE, lock) != LOCK_TAKEN) return 1;
              StopAtWriteStep(1);
              WriteStep();
              return 2;
            }),
            STOPPED_AT_STEP_STATUS);
  FileLock lock;
  EXPECT_EQ(TakeFileLock(lockPath, LOCK_EXCLUSIVE, lock), LOCK_TAKEN);
}

// Whatever else stands at the lock's name is told as such and never opened through; a pipe
// there must not hang the program either.
TEST(FileLock, ALinkDirectoryOrPipeAtTheLocksNameIsNotAPlainFileAndIsLeftAlone) {
  const struct {
    const char* kind;
    std::function<void(const TempDir&)> plant;
  } kCases[] = {
      {"a symbolic link", [](const TempDir& dir) { symlink(dir.File("target").c_str(), dir.File("f.lck").c_str()); }},
      {"a symbolic link", [](const TempDir& dir) { symlink(dir.File("nothing").c_str(), dir.File("f.lck").c_str()); }},
      {"a directory", [](const TempDir& dir) { mkdir(dir.File("f.lck").c_str(), 0755); }},
      {"a pipe", [](const TempDir& dir) { mkfifo(dir.File("f.lck").c_str(), 0644); }},
  };
  for (const auto& c : kCases) {
    TempDir dir;
    dir.Write("target", "keep");
    c.plant(dir);
    FileLock lock;
    EXPECT_EQ(TakeFileLock(dir.File("f.lck"), LOCK_EXCLUSIVE, lock), LOCK_NOT_PLAIN_FILE) << c.kind;
    EXPECT_EQ(lock.fd, -1);
    EXPECT_EQ(NotPlainFileKind(dir.File("f.lck")), c.kind);
    EXPECT_EQ(dir.Read("target"), "keep");
    EXPECT_FALSE(dir.Exists("nothing")) << c.kind;
  }
}

TEST(FileLock, AMissingDirectoryGivesNoLock) {
  TempDir dir;
  FileLock lock;
  EXPECT_EQ(TakeFileLock(dir.File("no/such/f.lck"), LOCK_SHARED, lock), LOCK_UNAVAILABLE);
  EXPECT_EQ(lock.fd, -1);
}

// A holder that lets go while another waits its long wait: the waiter gets the lock. The waiter
// is a second child, found busy first so that its long wait starts with the lock held.
TEST(FileLock, ALongWaitEndsWithTheLockWhenTheHolderLetsGo) {
  TempDir dir;
  std::string lockPath = dir.File("f.lck");
  int held[2], release[2], waiting[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(release), 0);
  ASSERT_EQ(pipe(waiting), 0);
  pid_t holder = StartChild([&] {
    FileLock lock;
    char taken = TakeFileLock(lockPath, LOCK_EXCLUSIVE, lock) == LOCK_TAKEN ? 'y' : 'n';
    close(release[1]);
    if (write(held[1], &taken, 1) != 1) return 1;
    char ignored;
    while (read(release[0], &ignored, 1) > 0) {}
    return 0;
  });
  close(held[1]);
  char taken = 0;
  ASSERT_EQ(read(held[0], &taken, 1), 1);
  ASSERT_EQ(taken, 'y');
  pid_t waiter = StartChild([&] {
    FileLock lock;
    close(release[1]);
    if (TakeFileLock(lockPath, LOCK_EXCLUSIVE, lock, LOCK_NO_WAIT) != LOCK_BUSY) return 10;
    if (write(waiting[1], "w", 1) != 1) return 11;
    return static_cast<int>(TakeFileLockWithin(lockPath, LOCK_EXCLUSIVE, lock, 120));
  });
  close(waiting[1]);
  char started = 0;
  EXPECT_EQ(read(waiting[0], &started, 1), 1);
  close(release[1]);
  EXPECT_EQ(WaitChild(holder), 0);
  EXPECT_EQ(WaitChild(waiter), LOCK_TAKEN);
}

TEST(FileLock, ALockFileThatCannotBeWrittenStillServes) {
  TempDir dir;
  dir.Write("f.lck", "");
  chmod(dir.File("f.lck").c_str(), 0444);
  FileLock lock;
  EXPECT_EQ(TakeFileLock(dir.File("f.lck"), LOCK_EXCLUSIVE, lock), LOCK_TAKEN);
  EXPECT_EQ(ChildLock(dir.File("f.lck"), LOCK_SHARED), LOCK_BUSY);
}

TEST(UniqueTemporary, EachReplacementMakesItsOwnTemporaryAndLeavesNone) {
  TempDir dir;
  dir.Write("f", "old");
  // A link by the plain name is never written through: the temporaries' names are new each time.
  dir.Write("target", "keep");
  ASSERT_EQ(symlink(dir.File("target").c_str(), dir.File("f.tmp").c_str()), 0);
  ASSERT_EQ(ReplaceThroughUniqueTemporary(dir.File("f"), dir.File("f.tmp"), "new"), 0);
  EXPECT_EQ(dir.Read("f"), "new");
  EXPECT_EQ(dir.Read("target"), "keep");
  RemoveLeftOverTemporaries(dir.File("f"), dir.File("f.tmp"));
  EXPECT_FALSE(dir.HasFileStartingWith("f.tmp"));
  EXPECT_EQ(dir.Read("target"), "keep");
}

TEST(UniqueTemporary, LeftOverTemporariesGoButADirectoryOfTheirNameAndTheFileItselfStay) {
  TempDir dir;
  dir.Write("f.tmp.mine", "the file itself, named like its temporaries");
  dir.Write("f.tmpAbC123", "half");
  dir.Write("f.tmp", "older");
  dir.Write("other", "x");
  ASSERT_EQ(mkdir(dir.File("f.tmpdir").c_str(), 0700), 0);
  RemoveLeftOverTemporaries(dir.File("f.tmp.mine"), dir.File("f.tmp"));
  EXPECT_FALSE(dir.Exists("f.tmpAbC123"));
  EXPECT_FALSE(dir.Exists("f.tmp"));
  EXPECT_TRUE(dir.Exists("f.tmpdir"));
  EXPECT_EQ(dir.Read("f.tmp.mine"), "the file itself, named like its temporaries");
  EXPECT_EQ(dir.Read("other"), "x");
}

TEST(RemoveFlushed, RemovesTheFileAndSaysWhenThereWasNone) {
  TempDir dir;
  dir.Write("j", "one");
  EXPECT_EQ(RemoveFlushed(dir.File("j")), 0);
  EXPECT_FALSE(dir.Exists("j"));
  EXPECT_EQ(RemoveFlushed(dir.File("j")), 1);
}

TEST(WriteSteps, TheNamedStepEndsTheProcessAndTheFileIsLeftAsThatStepLeftIt) {
  TempDir dir;
  // A whole-file write has two steps: created empty, then written and flushed.
  EXPECT_EQ(RunInChild([&] {
              StopAtWriteStep(1);
              return WriteWholeFile(dir.File("a"), "content");
            }),
            STOPPED_AT_STEP_STATUS);
  EXPECT_EQ(dir.Read("a"), "");
  EXPECT_EQ(RunInChild([&] {
              StopAtWriteStep(2);
              return WriteWholeFile(dir.File("b"), "content");
            }),
            STOPPED_AT_STEP_STATUS);
  EXPECT_EQ(dir.Read("b"), "content");
  EXPECT_EQ(RunInChild([&] {
              StopAtWriteStep(3);
              return WriteWholeFile(dir.File("c"), "content");
            }),
            0);
  // The append stops with half of it in the file, a torn append.
  dir.Write("d", "12");
  EXPECT_EQ(RunInChild([&] {
              StopAtWriteStep(1);
              long before = 0;
              return AppendFlushed(dir.File("d"), "abcd", before);
            }),
            STOPPED_AT_STEP_STATUS);
  EXPECT_EQ(dir.Read("d"), "12ab");
}

}  // namespace
