// Moving past full-date entries to "yotei.old" on fixed dates, the archive growing run after run,
// and nothing moving when the archive or the schedule file cannot be written.
#include "planedt/move_old.h"

#include <gtest/gtest.h>

#include "machine/headless.h"
#include "machine/key_code.h"
#include "schedule_file/temp_rewrite.h"
#include "tests/faults/fault_env.h"
#include "tests/temp_dir.h"

namespace {

// Fixes which lines count as old, then runs the move on real files and compares the schedule and
// the archive byte for byte. A line is old when its full date lies before the given day; the time
// does not matter, so 1997/03/10@00:00 stays on the 10th. The file tests hand the date to
// MoveOldEntriesFile, while the last one goes through the command, which takes it from the clock
// and asks for a key first. The failure tests put a directory in the archive's place or limit the
// disk, and expect both files as they were.
TEST(MoveOld, OnTenthMarch1997ThePastFullDatesAreOld) {
  const struct { const char* line; bool old; } kCases[] = {
      {"1997/03/09,x\n", true},  {"1997/03/10,x\n", false}, {"1996/12/31@23:00-23:59,x\n", true},
      {"1997/02/28,x\n", true},  {"1998/01/01,x\n", false}, {"03/01,x\n", false},
      {"fri,x\n", false},        {"1997/**/05,x\n", false}, {"#1996/05/05,x\n", true},
      {"\n", false},             {"1997/03/09@10:00,x\n", true}, {"1997/03/10@00:00,x\n", false}};
  for (const auto& c : kCases) EXPECT_EQ(IsOldScheduleLine(c.line, 1997, 3, 10), c.old) << c.line;
  // On 10 March 1997 this line still has months of its year to come and is not old; on 1 January
  // 1998 none is left.
  EXPECT_TRUE(IsOldScheduleLine("1997/**/05,x\n", 1998, 1, 1));
}

TEST(MoveOld, OldLinesGoToTheArchiveExactlyAndTheRestStaysInOrder) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  // The bytes above 0x7F must reach the archive unchanged, and the blank line belongs to the lines
  // that stay.
  WriteBytes(path, "1997/03/09,x\r\n03/01,x\r\n#1996/05/05,\x89\xEF\x8B\x63\r\nfri,x\r\n\r\n1997/03/10,x\r\n");
  ASSERT_EQ(MoveOldEntriesFile(path, 1997, 3, 10), RewriteResult::OK);
  EXPECT_EQ(ReadBytes(path), "03/01,x\r\nfri,x\r\n\r\n1997/03/10,x\r\n");
  EXPECT_EQ(ReadBytes(dir.File("yotei.old")), "1997/03/09,x\r\n#1996/05/05,\x89\xEF\x8B\x63\r\n");
  EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp"));
}

TEST(MoveOld, TwoRunsOnDifferentDaysAppendInTheOrderOfTheRuns) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, "1997/03/11,b\r\n1997/03/09,a\r\n");
  ASSERT_EQ(MoveOldEntriesFile(path, 1997, 3, 10), RewriteResult::OK);
  ASSERT_EQ(MoveOldEntriesFile(path, 1997, 3, 10), RewriteResult::OK);   // the same day moves nothing more
  // On the 12th the entry of the 11th is past too. It lands behind "a", although it stood in front
  // of it in the schedule: the archive follows the runs, not the order of the first file.
  ASSERT_EQ(MoveOldEntriesFile(path, 1997, 3, 12), RewriteResult::OK);
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_EQ(ReadBytes(dir.File("yotei.old")), "1997/03/09,a\r\n1997/03/11,b\r\n");
}

TEST(MoveOld, AFileWithoutOldEntriesStaysTheSameAndAnEmptyArchiveIsCreated) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, "1998/01/01,x\r\nsun,y");
  ASSERT_EQ(MoveOldEntriesFile(path, 1997, 3, 10), RewriteResult::OK);
  EXPECT_EQ(ReadBytes(path), "1998/01/01,x\r\nsun,y");
  // Asked separately, because reading no bytes does not tell an empty archive from a missing one.
  EXPECT_TRUE(Exists(dir.File("yotei.old")));
  EXPECT_EQ(ReadBytes(dir.File("yotei.old")), "");
}

TEST(MoveOld, AnOldLastLineWithoutLineEndEndsItsLineInTheArchive) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, "fri,x\r\n1990/01/01,z");
  ASSERT_EQ(MoveOldEntriesFile(path, 1997, 3, 10), RewriteResult::OK);
  // A new schedule for the second run. Had "z" gone to the archive without a line end,
  // "1991/01/01,w" would now join it on one line.
  WriteBytes(path, "1991/01/01,w\r\n");
  ASSERT_EQ(MoveOldEntriesFile(path, 1997, 3, 10), RewriteResult::OK);
  EXPECT_EQ(ReadBytes(dir.File("yotei.old")), "1990/01/01,z\r\n1991/01/01,w\r\n");
}

// Every line end a file may hold comes out as it did: CR LF for a line that had an end, none for
// a last line that had none, a lone CR as a byte of its line, the DOS end mark dropped when it is
// the last byte and kept with all that follows it (no text) when it is not.
TEST(MoveOld, LineEndsOfEveryKindComeOutAsTheyWent) {
  const struct { const char* file; const char* kept; const char* archived; } kCases[] = {
      {"1990/01/01,a\nfri,b\n", "fri,b\r\n", "1990/01/01,a\r\n"},
      {"fri,a\r1990/01/01,b\r\n1990/01/02,c\r", "fri,a\r1990/01/01,b\r\n", "1990/01/02,c\r\r\n"},
      {"1990/01/01,a\r\nfri,b\x1a", "fri,b", "1990/01/01,a\r\n"},
      {"fri,b\r\n1990/01/01,a\r\n\x1a", "fri,b\r\n", "1990/01/01,a\r\n"},
      {"1990/01/01,a\r\nfri,\x1a\r\n1990/01/02\x1a", "fri,\x1a\r\n1990/01/02\x1a", "1990/01/01,a\r\n"},
      {"\r\n\n1990/01/01,a\r\n", "\r\n\r\n", "1990/01/01,a\r\n"},
  };
  for (const auto& c : kCases) {
    TempDir dir;
    std::string path = dir.File("yotei.dat");
    WriteBytes(path, c.file);
    ASSERT_EQ(MoveOldEntriesFile(path, 1997, 3, 10), RewriteResult::OK) << c.file;
    EXPECT_EQ(ReadBytes(path), c.kept) << c.file;
    EXPECT_EQ(ReadBytes(dir.File("yotei.old")), c.archived) << c.file;
  }
}

TEST(MoveOld, LongLinesMoveOrStayWhole) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  // Past byte 127 each text looks like a line of the other kind.
  std::string old = "1997/03/09," + std::string(130, 'o') + "1999/01/01,x";
  // The second date begins at byte 141 of each line (11 + 130). Only the date at the start may
  // decide, and the whole line has to follow it.
  std::string kept = "1998/03/09," + std::string(130, 'k') + "1990/01/01,y";
  WriteBytes(path, old + "\r\n" + kept + "\r\n");
  ASSERT_EQ(MoveOldEntriesFile(path, 1997, 3, 10), RewriteResult::OK);
  EXPECT_EQ(ReadBytes(path), kept + "\r\n");
  EXPECT_EQ(ReadBytes(dir.File("yotei.old")), old + "\r\n");
}

TEST(MoveOld, WhenTheArchiveCannotBeOpenedNothingMoves) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, "1997/03/09,x\r\nfri,y\r\n");
  // A directory cannot be opened for writing, whoever runs the test. The schedule must not have
  // been replaced by the time this fails, or the past line would be lost.
  std::filesystem::create_directory(dir.File("yotei.old"));
  EXPECT_EQ(MoveOldEntriesFile(path, 1997, 3, 10), RewriteResult::NOT_WRITTEN);
  EXPECT_EQ(ReadBytes(path), "1997/03/09,x\r\nfri,y\r\n");
  EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp"));
}

TEST(MoveOld, WhenTheScheduleFileCannotBeReplacedTheArchiveGivesTheLinesBack) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  // The kept lines are too long for the full disk, the moved one and the journal are not.
  const std::string before = "1997/03/09,x\r\nfri," + std::string(300, 'y') + "\r\n";
  WriteBytes(path, before);
  WriteBytes(dir.File("yotei.old"), "1990/01/01,earlier\r\n");
  {
    FullDisk disk(200);
    EXPECT_EQ(MoveOldEntriesFile(path, 1997, 3, 10), RewriteResult::NOT_WRITTEN);
  }
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(ReadBytes(dir.File("yotei.old")), "1990/01/01,earlier\r\n");
  EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp"));
  // A journal left here would make the next start recover a move that has already been undone.
  EXPECT_FALSE(dir.Exists("yotei.jnl"));
}

TEST(MoveOld, TheCommandAsksFirstAndUsesTodaysDate) {
  StartHeadless();
  SetFakeTime(1997, 3, 10, 18, 0, 0);
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, "1997/03/09,x\r\n1997/03/10,y\r\n");
  // Keys are queued before the call that reads them. After ESC not even an empty archive may
  // appear, unlike after a move that finds nothing old.
  PushKey(KC_ESC);
  EXPECT_EQ(MoveOldEntries(path), ListChange::KEPT);
  EXPECT_FALSE(Exists(dir.File("yotei.old")));
  PushKey(KC_RETURN);
  EXPECT_EQ(MoveOldEntries(path), ListChange::REWRITTEN);
  EXPECT_EQ(ReadBytes(path), "1997/03/10,y\r\n");
  EXPECT_EQ(ReadBytes(dir.File("yotei.old")), "1997/03/09,x\r\n");
}

}  // namespace
