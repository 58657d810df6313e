// The rewrite rules of add, edit, copy and delete for lines inside and past the file, the line ends
// they keep, and a rewrite that cannot be done leaving the schedule file exactly as it was.
#include "schedule_file/temp_rewrite.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/faults/fault_env.h"
#include "tests/temp_dir.h"

namespace {

// Runs rewrites on real files in temporary directories and compares the resulting bytes, the
// returned RewriteResult and what is left beside the schedule. TempRewrite reads the schedule,
// applies one rule to its lines and puts the new content in place; ApplyRewriteRule and
// ReplaceScheduleFile are also called directly, to test one step alone. The failure tests use
// directory modes, missing files and directories in place of files, and expect the old content to
// survive. The last test covers text that ends at a Ctrl-Z before the end of the file.
const std::string kThree = "mon,a\r\ntue,b\r\nwed,c\r\n";

// The index counts lines from 0 and may lie past the last one; before and after are whole file
// contents, compared byte for byte.
struct RuleCase {
  const char* story;
  RewriteKind kind;
  int entryIndex;
  std::string before;
  std::string after;
};

TEST(TempRewrite, EachRuleGivesItsNewFile) {
  // Past the end, add and edit append while copy and delete change nothing: an edit at 4 in three
  // lines adds a fourth. A last line without a line end gets one only when something follows it,
  // so copying "mon,a" gives "mon,a", CR LF, "mon,a".
  const RuleCase kCases[] = {
      {"add on line 0 puts the new line first", REWRITE_ADD, 0, kThree, "new,x\r\nmon,a\r\ntue,b\r\nwed,c\r\n"},
      {"add on line 2 goes in front of it", REWRITE_ADD, 2, kThree, "mon,a\r\ntue,b\r\nnew,x\r\nwed,c\r\n"},
      {"add on the first empty row appends", REWRITE_ADD, 3, kThree, kThree + "new,x\r\n"},
      {"add further down appends too", REWRITE_ADD, 40, kThree, kThree + "new,x\r\n"},
      {"add to an empty file gives its only line", REWRITE_ADD, 0, "", "new,x\r\n"},
      {"edit replaces the line", REWRITE_EDIT, 1, kThree, "mon,a\r\nnew,x\r\nwed,c\r\n"},
      {"edit of the last line", REWRITE_EDIT, 2, kThree, "mon,a\r\ntue,b\r\nnew,x\r\n"},
      {"edit of an empty row appends", REWRITE_EDIT, 4, kThree, kThree + "new,x\r\n"},
      {"copy puts the copy right after the line", REWRITE_COPY, 1, kThree, "mon,a\r\ntue,b\r\ntue,b\r\nwed,c\r\n"},
      {"copy on an empty row leaves the content", REWRITE_COPY, 3, kThree, kThree},
      {"delete leaves the line out", REWRITE_DELETE, 0, kThree, "tue,b\r\nwed,c\r\n"},
      {"delete on an empty row leaves the content", REWRITE_DELETE, 7, kThree, kThree},
      {"delete of the only line leaves an empty file", REWRITE_DELETE, 0, "mon,a\r\n", ""},
      {"lines that cannot be parsed and long lines come through unchanged", REWRITE_DELETE, 0,
       "x\r\n" + std::string(250, 'z') + "\r\n\r\n??\r\nend", std::string(250, 'z') + "\r\n\r\n??\r\nend"},
      {"a new line after a last line without line end starts a line of its own", REWRITE_ADD, 1, "mon,a",
       "mon,a\r\nnew,x\r\n"},
      {"the copy of a last line without line end is a line of its own", REWRITE_COPY, 0, "mon,a", "mon,a\r\nmon,a"},
      {"a long line is one line: a new line on line 1 goes after it", REWRITE_ADD, 1, std::string(150, 'q') + "\r\nmon,a\r\n",
       std::string(150, 'q') + "\r\nnew,x\r\nmon,a\r\n"},
      {"a long line is copied whole", REWRITE_COPY, 0, "mon," + std::string(300, 'q') + "\r\n",
       "mon," + std::string(300, 'q') + "\r\nmon," + std::string(300, 'q') + "\r\n"},
      {"a long line is deleted whole", REWRITE_DELETE, 1, "mon,a\r\ntue," + std::string(300, 'q') + "\r\nwed,c\r\n",
       "mon,a\r\nwed,c\r\n"},
      {"a long last line keeps its line end", REWRITE_EDIT, 0, "mon,a\r\n" + std::string(130, 'q') + "\r\n",
       "new,x\r\n" + std::string(130, 'q') + "\r\n"},
  };
  for (const RuleCase& c : kCases) {
    TempDir dir;
    std::string path = dir.File("yotei.dat");
    WriteBytes(path, c.before);
    // The rule's text ends in a bare LF, yet the expected files have CR LF after it. Copy and
    // delete are given the same text, and it must not turn up in their results.
    ASSERT_EQ(TempRewrite(path, RewriteRule{c.kind, c.entryIndex, "new,x\n"}), RewriteResult::OK) << c.story;
    EXPECT_EQ(ReadBytes(path), c.after) << c.story;
    EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp")) << c.story;
  }
}

// The new file is written a block at a time: a schedule of many blocks comes through byte for byte.
TEST(TempRewrite, AScheduleOfManyWrittenBlocksComesThroughWhole) {
  std::string before, after;
  // The padding runs from 0 to 39 characters, so line lengths vary and block ends fall at
  // different places within lines. The whole comes to about 739,000 bytes.
  for (int k = 0; k < 20000; ++k) {
    std::string line = "mon@10:00," + std::to_string(k) + " " + std::string(k % 40, 'q') + "\r\n";
    before += line;
    after += k == 12345 ? "new,x\r\n" : line;
  }
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  // The unfinished last line must not gain a line end, even though a line far before it is
  // replaced.
  WriteBytes(path, before + "last");
  ASSERT_EQ(TempRewrite(path, RewriteRule{REWRITE_EDIT, 12345, "new,x\n"}), RewriteResult::OK);
  EXPECT_EQ(ReadBytes(path), after + "last");
}

TEST(TempRewrite, CopyOfLineFourInTenLinesGivesElevenWithLinesFourAndFiveEqual) {
  std::vector<std::string> pieces;
  for (int k = 0; k < 10; ++k) pieces.push_back("line" + std::to_string(k) + "\n");
  std::vector<std::string> out = ApplyRewriteRule(pieces, RewriteRule{REWRITE_COPY, 4, ""});
  ASSERT_EQ(out.size(), 11u);
  EXPECT_EQ(out[4], "line4\n");
  EXPECT_EQ(out[5], "line4\n");
  EXPECT_EQ(out[6], "line5\n");
}

TEST(TempRewrite, ALeftOverTemporaryFileIsOverwrittenAndThenGone) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, kThree);
  // At 48 bytes this is longer than the 14 bytes of the new schedule, so stale bytes would show at
  // the end if the file were reused without being cut.
  WriteBytes(dir.File("yotei.tmp"), "stale content that is longer than the new file\r\n");
  ASSERT_EQ(TempRewrite(path, RewriteRule{REWRITE_DELETE, 1, ""}), RewriteResult::OK);
  EXPECT_EQ(ReadBytes(path), "mon,a\r\nwed,c\r\n");
  EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp"));
}

TEST(TempRewrite, AScheduleFileNamedLikeATemporaryOneIsNoLeftOver) {
  TempDir dir;
  // The schedule's own name starts with the temporaries' prefix, so a cleanup that went by prefix
  // alone would delete the schedule itself.
  std::string path = dir.File("yotei.tmp.mine");
  WriteBytes(path, kThree);
  ASSERT_EQ(TempRewrite(path, RewriteRule{REWRITE_DELETE, 0, ""}), RewriteResult::OK);
  EXPECT_EQ(ReadBytes(path), "tue,b\r\nwed,c\r\n");
}

TEST(TempRewrite, WhenTheTemporaryFileCannotBeCreatedTheScheduleFileStaysAsItWas) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, kThree);
  // A directory by the temporaries' name is neither written into nor removed.
  std::filesystem::create_directory(dir.File("yotei.tmp"));
  // The lock can be had and the file may be written, but the directory takes no new file.
  WriteBytes(dir.File("yotei.lck"), "");
  // The modes are changed before the switch of user, while the process still has the rights to do
  // so. Locals are destroyed in reverse order, so the user object goes first and the modes after
  // it. The switch matters because root is not held back by the mode 0555 and the rewrite would
  // succeed.
  ModeFor writableFile(path, 0666);
  ModeFor readOnly(dir.path, 0555);
  OrdinaryUser user;
  if (!user.active) GTEST_SKIP() << "cannot switch to an ordinary user";
  for (RewriteKind kind : {REWRITE_ADD, REWRITE_EDIT, REWRITE_COPY, REWRITE_DELETE}) {
    EXPECT_EQ(TempRewrite(path, RewriteRule{kind, 1, "new,x\n"}), RewriteResult::NOT_WRITTEN);
    EXPECT_EQ(ReadBytes(path), kThree);
  }
  // The directory of that name still stands here, so this check holds only if the helper passes
  // directories over.
  EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("yotei.tmp")));
}

TEST(TempRewrite, InAReadOnlyDirectoryTheScheduleFileStaysAsItWas) {
  if (geteuid() == 0) GTEST_SKIP() << "the owner of every file can write in a read-only directory";
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, kThree);
  chmod(dir.path.c_str(), 0555);
  // EXPECT rather than ASSERT, so that a failure still reaches the chmod below; until the mode is
  // restored, an ordinary user cannot remove files from the directory.
  EXPECT_EQ(TempRewrite(path, RewriteRule{REWRITE_DELETE, 0, ""}), RewriteResult::NOT_WRITTEN);
  chmod(dir.path.c_str(), 0755);
  EXPECT_EQ(ReadBytes(path), kThree);
  EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp"));
}

TEST(TempRewrite, AScheduleFileThatCannotBeReadIsNeitherReplacedNorLeftWithATemporaryFile) {
  TempDir dir;
  // Add does not create a schedule: a missing file gives NOT_READ, unlike an empty one, which gets
  // its first line.
  EXPECT_EQ(TempRewrite(dir.File("missing.dat"), RewriteRule{REWRITE_ADD, 0, "new,x\n"}), RewriteResult::NOT_READ);
  EXPECT_FALSE(Exists(dir.File("missing.dat")));
  std::string unreadable = dir.File("schedule");
  // A directory exists under the name but cannot be read as a file, which takes the failure past
  // the point of a missing path.
  std::filesystem::create_directory(unreadable);
  EXPECT_EQ(TempRewrite(unreadable, RewriteRule{REWRITE_ADD, 0, "new,x\n"}), RewriteResult::NOT_READ);
  EXPECT_TRUE(std::filesystem::is_directory(unreadable));
  EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp"));
}

TEST(TempRewrite, WhenTheRenameFailsTheTemporaryFileIsRemoved) {
  TempDir dir;
  // A non-empty directory by the schedule file's name cannot be renamed over.
  std::string path = dir.File("yotei.dat");
  std::filesystem::create_directory(path);
  WriteBytes(path + "/inside", "x");
  // Called directly because TempRewrite would stop with NOT_READ on a directory and never come to
  // the rename.
  EXPECT_EQ(ReplaceScheduleFile(path, {"mon,a\n"}), RewriteResult::NOT_WRITTEN);
  EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp"));
  EXPECT_EQ(ReadBytes(path + "/inside"), "x");
}

TEST(TempRewrite, APathOfAnyLengthIsUsed) {
  TempDir dir;
  std::string deep = dir.path;
  // Twelve folders of 21 characters with their slash make 252, and the file name adds 10 more.
  // Each name stays short, so only the length of the whole path is tested.
  for (int k = 0; k < 12; ++k) deep += "/" + std::string(20, static_cast<char>('a' + k));
  std::filesystem::create_directories(deep);
  std::string path = deep + "/yotei.dat";
  ASSERT_GT(path.size(), 250u);
  WriteBytes(path, kThree);
  ASSERT_EQ(TempRewrite(path, RewriteRule{REWRITE_COPY, 0, ""}), RewriteResult::OK);
  EXPECT_EQ(ReadBytes(path), "mon,a\r\n" + kThree);
}

}  // namespace

// A DOS editor's Ctrl-Z ends the text before its last line: each rule changes the text only, and
// every byte from the mark on comes after the new text as it was.
TEST(TempRewrite, EachRuleChangesTheTextBeforeTheEndOfFileMarkAndKeepsWhatFollowsIt) {
  // The literal is split because a hex escape takes in all hex digits after it, and 2027 would
  // become part of the escape.
  const std::string after = "\x1A" "2027/01/04@10:06,after Z\r\n";
  // Indexes count only the lines before the mark: with two such lines, add at 2 appends to the
  // text and does not go after the line behind the mark.
  const struct { const char* what; RewriteRule rule; std::string text; } kCases[] = {
      {"add at the end", {REWRITE_ADD, 2, "new,x\n"}, "mon,a\r\ntue,b\r\nnew,x\r\n"},
      {"edit the last line", {REWRITE_EDIT, 1, "wed,c\n"}, "mon,a\r\nwed,c\r\n"},
      {"copy", {REWRITE_COPY, 0, ""}, "mon,a\r\nmon,a\r\ntue,b\r\n"},
      {"delete", {REWRITE_DELETE, 1, ""}, "mon,a\r\n"},
  };
  for (const auto& c : kCases) {
    TempDir dir;
    std::string path = dir.File("yotei.dat");
    WriteBytes(path, "mon,a\r\ntue,b\r\n" + after);
    ASSERT_EQ(TempRewrite(path, c.rule), RewriteResult::OK) << c.what;
    EXPECT_EQ(ReadBytes(path), c.text + after) << c.what;
  }
  // A mark that is only the last byte ends the file and no more, and goes as it always did.
  TempDir dir;
  WriteBytes(dir.File("yotei.dat"), "mon,a\r\n\x1A");
  ASSERT_EQ(TempRewrite(dir.File("yotei.dat"), RewriteRule{REWRITE_ADD, 1, "new,x\n"}), RewriteResult::OK);
  EXPECT_EQ(ReadBytes(dir.File("yotei.dat")), "mon,a\r\nnew,x\r\n");
}
