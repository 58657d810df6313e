// Appends that reach the disk and can be taken back, and whole-file replacement.
#include "system/file_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/temp_dir.h"

namespace {

// Exercises appends, whole-file replacement and exclusive creation against real files in a
// temporary directory. The write functions answer 0 when the disk holds the new bytes and 1 when
// they failed, while CreateExclusive hands back a descriptor or -1; the tests then read contents,
// links, modes or inodes to see what really happened. AppendFlushed passes the old length out
// through `before`, and TruncateBack takes that number to undo the append. A test builds its own
// TempDir, so no file carries over from one to the next.
TEST(AppendFlushed, GrowsTheFileAndTellsTheLengthToCutBackTo) {
  TempDir dir;
  dir.Write("old", "one\r\n");
  // -2 is neither a length nor the -1 of a failed append, so a call that never sets `before` is
  // noticed.
  long before = -2;
  ASSERT_EQ(AppendFlushed(dir.File("old"), "two\r\n", before), 0);
  // Three letters plus CR and LF make 5 bytes, the length before the append and not after it.
  EXPECT_EQ(before, 5);
  EXPECT_EQ(dir.Read("old"), "one\r\ntwo\r\n");
  ASSERT_EQ(TruncateBack(dir.File("old"), before), 0);
  EXPECT_EQ(dir.Read("old"), "one\r\n");
}

TEST(AppendFlushed, AMissingFileIsCreatedAndAnUnopenableOneReported) {
  TempDir dir;
  long before = -2;
  ASSERT_EQ(AppendFlushed(dir.File("new"), "x", before), 0);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(dir.Read("new"), "x");
  // The directory "no" does not exist, so nothing can be created, and `before` goes from the
  // earlier 0 to -1.
  EXPECT_EQ(AppendFlushed(dir.File("no/such"), "x", before), 1);
  EXPECT_EQ(before, -1);
  EXPECT_EQ(TruncateBack(dir.File("new"), -1), 1);   // nothing to cut back to
  EXPECT_EQ(dir.Read("new"), "x");
}

// An archive that is a link is appended to at its target; one that leads nowhere makes nothing.
// A new file gets the permission bits asked for, less the umask.
TEST(AppendFlushed, ALinkIsAppendedThroughButALinkToNothingIsAFailedAppend) {
  TempDir dir;
  dir.Write("target", "one\r\n");
  ASSERT_EQ(symlink(dir.File("target").c_str(), dir.File("linked").c_str()), 0);
  // symlink() does not ask whether its target exists, so this makes a link that leads nowhere.
  ASSERT_EQ(symlink(dir.File("gone").c_str(), dir.File("dangling").c_str()), 0);
  long before = -2;
  ASSERT_EQ(AppendFlushed(dir.File("linked"), "two\r\n", before, 0600), 0);
  EXPECT_EQ(before, 5);
  EXPECT_EQ(dir.Read("target"), "one\r\ntwo\r\n");
  EXPECT_EQ(AppendFlushed(dir.File("dangling"), "x", before, 0600), 1);
  EXPECT_FALSE(dir.Exists("gone"));
  // The umask belongs to the whole process, so it is put back right after the append. 0666 less
  // 027 leaves 0640: the group loses writing, others lose everything.
  mode_t saved = umask(027);
  ASSERT_EQ(AppendFlushed(dir.File("new"), "x", before, 0666), 0);
  umask(saved);
  struct stat info {};
  ASSERT_EQ(stat(dir.File("new").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(PermissionBitsOf(dir.File("new")), 0640u);
  // With no file to ask, the answer is the fallback passed as the second argument.
  EXPECT_EQ(PermissionBitsOf(dir.File("gone"), 0604), 0604u);
}

TEST(ReplaceWholeFile, PutsTheNewContentInPlaceAndLeavesNoTemporary) {
  TempDir dir;
  dir.Write("f", "old");
  ASSERT_EQ(ReplaceWholeFile(dir.File("f"), dir.File("f.tmp"), "new"), 0);
  EXPECT_EQ(dir.Read("f"), "new");
  EXPECT_FALSE(dir.Exists("f.tmp"));
  // Replacement needs a file to replace: a missing one is a failure, not a creation.
  EXPECT_EQ(ReplaceWholeFile(dir.File("missing"), dir.File("m.tmp"), "new"), 1);
  EXPECT_FALSE(dir.Exists("missing"));
}

// Reads one link only and returns its text as stored, so "first" gives "second" and not the file
// at the end of the chain.
std::string LinkTarget(const std::string& link) { return std::filesystem::read_symlink(link).string(); }

// symlink_status looks at the name itself. Plain status would follow the link and could never
// answer that it is one.
bool IsLink(const std::string& path) { return std::filesystem::is_symlink(std::filesystem::symlink_status(path)); }

struct stat StatOf(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info;
}

// A configuration kept elsewhere and linked into the home, through a chain of two links.
TEST(ReplaceWholeFile, ThroughLinksTheTargetIsReplacedBesideItselfAndTheLinksStay) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("elsewhere"));
  dir.Write("elsewhere/real.cfg", "old");
  std::filesystem::create_symlink(dir.File("elsewhere/real.cfg"), dir.File("second"));
  // A relative target is resolved from the link's own directory, so the chain mixes one relative
  // and one absolute step.
  std::filesystem::create_symlink("second", dir.File("first"));
  ASSERT_EQ(ReplaceWholeFile(dir.File("first"), dir.File("first.tmp"), "new"), 0);
  EXPECT_EQ(dir.Read("elsewhere/real.cfg"), "new");
  EXPECT_TRUE(IsLink(dir.File("first")));
  EXPECT_EQ(LinkTarget(dir.File("first")), "second");
  EXPECT_TRUE(IsLink(dir.File("second")));
  EXPECT_FALSE(dir.Exists("first.tmp"));
  EXPECT_FALSE(dir.Exists("elsewhere/first.tmp"));
}

TEST(ReplaceWholeFile, ADanglingLinkOrALoopIsAFailedWriteThatChangesNothing) {
  TempDir dir;
  std::filesystem::create_symlink(dir.File("gone"), dir.File("dangling"));
  // The two links name each other, so following them never arrives at a file.
  std::filesystem::create_symlink("loop-b", dir.File("loop-a"));
  std::filesystem::create_symlink("loop-a", dir.File("loop-b"));
  for (const char* name : {"dangling", "loop-a"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReplaceWholeFile(dir.File(name), dir.File("x.tmp"), "new"), 1);
    EXPECT_TRUE(IsLink(dir.File(name)));
    EXPECT_FALSE(dir.Exists("x.tmp"));
  }
  EXPECT_EQ(LinkTarget(dir.File("dangling")), dir.File("gone"));
  EXPECT_FALSE(dir.Exists("gone")) << "no file is made where the link points";
}

TEST(ReplaceWholeFile, AHardLinkedFileStaysOneFileUnderEveryName) {
  TempDir dir;
  // The old text is longer than "new", so a tail left over from writing in place would show in the
  // comparison.
  dir.Write("schedule", "a much longer old text than the new one");
  ASSERT_EQ(link(dir.File("schedule").c_str(), dir.File("other name").c_str()), 0);
  ino_t inode = StatOf(dir.File("schedule")).st_ino;
  ASSERT_EQ(ReplaceWholeFile(dir.File("schedule"), dir.File("schedule.tmp"), "new"), 0);
  EXPECT_EQ(dir.Read("schedule"), "new");
  EXPECT_EQ(dir.Read("other name"), "new");
  // Renaming a temporary over one name would give that name a new inode and leave the old text
  // under the other. The same inode with two links shows that the file itself was rewritten.
  EXPECT_EQ(StatOf(dir.File("schedule")).st_ino, inode);
  EXPECT_EQ(StatOf(dir.File("schedule")).st_nlink, 2u);
  EXPECT_FALSE(dir.Exists("schedule.tmp"));
  ASSERT_EQ(ReplaceWholeFile(dir.File("other name"), dir.File("o.tmp"), std::string(5000, 'g')), 0);
  EXPECT_EQ(dir.Read("schedule"), std::string(5000, 'g')) << "and grows under every name";
}

TEST(ReplaceWholeFile, TheNewFileKeepsTheModeAndWhereRootWritesTheOwner) {
  TempDir dir;
  dir.Write("f", "old");
  ASSERT_EQ(chmod(dir.File("f").c_str(), 0640), 0);
  bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(dir.File("f").c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(ReplaceWholeFile(dir.File("f"), dir.File("f.tmp"), "new"), 0);
  struct stat info = StatOf(dir.File("f"));
  // The mask 07777 takes in the setuid, setgid and sticky bits, so none of these may appear
  // either.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // GTEST_SKIP leaves the test here, after the mode has been checked for every user.
  if (!root) GTEST_SKIP() << "the owner part needs root, who may give a file to another user";
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
}

// A link planted at a temporary's or a batch file's name is never written through.
TEST(CreateExclusive, ALinkOrFileAtTheNameIsReplacedAndItsTargetNeverTouched) {
  TempDir dir;
  dir.Write("victim", "precious");
  std::filesystem::create_symlink(dir.File("victim"), dir.File("planted"));
  int fd = CreateExclusive(dir.File("planted"), 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "x", 1), 1);
  close(fd);
  EXPECT_FALSE(IsLink(dir.File("planted")));
  EXPECT_EQ(dir.Read("planted"), "x");
  EXPECT_EQ(dir.Read("victim"), "precious");

  std::filesystem::create_symlink(dir.File("victim"), dir.File("QX3_TEMP.BAT"));
  ASSERT_EQ(WriteWholeFile(dir.File("QX3_TEMP.BAT"), "echo off\r\n"), 0);
  EXPECT_EQ(dir.Read("QX3_TEMP.BAT"), "echo off\r\n");
  EXPECT_EQ(dir.Read("victim"), "precious");

  // The new text goes to the temporary's name first, so a link followed there would overwrite the
  // victim.
  std::filesystem::create_symlink(dir.File("victim"), dir.File("f.tmp"));
  dir.Write("f", "old");
  ASSERT_EQ(ReplaceWholeFile(dir.File("f"), dir.File("f.tmp"), "new"), 0);
  EXPECT_EQ(dir.Read("f"), "new");
  EXPECT_EQ(dir.Read("victim"), "precious");

  std::filesystem::create_directory(dir.File("a directory"));
  EXPECT_EQ(CreateExclusive(dir.File("a directory"), 0600), -1);
}

// Unlike CreateExclusive, WriteNewFile removes nothing to make room. A dangling link counts as
// standing there, though a check that follows links would find no file.
TEST(WriteNewFile, AnythingStandingAtTheNameStaysAndTheWriteFails) {
  TempDir dir;
  std::filesystem::create_symlink(dir.File("gone"), dir.File("dangling"));
  EXPECT_EQ(WriteNewFile(dir.File("dangling"), "new"), 1);
  EXPECT_TRUE(IsLink(dir.File("dangling")));
  EXPECT_FALSE(dir.Exists("gone"));
  dir.Write("kept", "mine");
  EXPECT_EQ(WriteNewFile(dir.File("kept"), "new"), 1);
  EXPECT_EQ(dir.Read("kept"), "mine");
  ASSERT_EQ(WriteNewFile(dir.File("fresh"), "new"), 0);
  EXPECT_EQ(dir.Read("fresh"), "new");
}

}  // namespace
