// The identity kept beside a schedule: made once, the same through every name of the file and
// after a move of the directory, another one for another schedule, none where it cannot be kept.
#include "schedule_file/schedule_identity.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../temp_dir.h"

namespace {

TEST(ScheduleIdentity, IsMadeOnceAndReadAfter) {
  TempDir dir;
  dir.Write("yotei.dat", "mon,a\r\n");
  EXPECT_TRUE(ReadScheduleIdentity(dir.File("yotei.dat")).name.empty());
  EXPECT_FALSE(dir.Exists(SCHEDULE_IDENTITY_NAME));
  KeptIdentity made = MakeScheduleIdentity(dir.File("yotei.dat"));
  ASSERT_EQ(made.name.size(), 32u);
  EXPECT_EQ(made.madeAt, std::filesystem::canonical(dir.File("yotei.dat")).string());
  EXPECT_EQ(MakeScheduleIdentity(dir.File("yotei.dat")).name, made.name);
  EXPECT_EQ(ReadScheduleIdentity(dir.File("yotei.dat")).name, made.name);
  // Through a symbolic link in another directory: the same file, the same identity.
  TempDir other;
  std::filesystem::create_symlink(dir.File("yotei.dat"), other.File("link.dat"));
  EXPECT_EQ(MakeScheduleIdentity(other.File("link.dat")).name, made.name);
  EXPECT_FALSE(other.Exists(SCHEDULE_IDENTITY_NAME));
}

TEST(ScheduleIdentity, GoesWithTheDirectoryAndDiffersForAnotherSchedule) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("a"));
  WriteBytes(dir.File("a/yotei.dat"), "mon,a\r\n");
  KeptIdentity made = MakeScheduleIdentity(dir.File("a/yotei.dat"));
  ASSERT_FALSE(made.name.empty());
  // Another schedule beside it, and one of the same name in another directory.
  WriteBytes(dir.File("a/work.dat"), "mon,a\r\n");
  std::string beside = MakeScheduleIdentity(dir.File("a/work.dat")).name;
  std::filesystem::copy(dir.File("a"), dir.File("copy"));
  std::filesystem::rename(dir.File("a"), dir.File("b"));
  EXPECT_EQ(ReadScheduleIdentity(dir.File("b/yotei.dat")).name, made.name);
  EXPECT_EQ(ReadScheduleIdentity(dir.File("b/yotei.dat")).madeAt, made.madeAt);
  EXPECT_EQ(ReadScheduleIdentity(dir.File("copy/yotei.dat")).name, made.name);
  std::filesystem::create_directory(dir.File("c"));
  WriteBytes(dir.File("c/yotei.dat"), "mon,a\r\n");
  std::string elsewhere = MakeScheduleIdentity(dir.File("c/yotei.dat")).name;
  EXPECT_NE(beside, made.name);
  EXPECT_NE(elsewhere, made.name);
  EXPECT_NE(elsewhere, beside);
  EXPECT_EQ(ReadScheduleIdentity(dir.File("b/work.dat")).name, beside);
}

// A line cut short by a crash is no identity; the line made after it starts on a line of its own.
TEST(ScheduleIdentity, ALineCutShortIsPassedOver) {
  TempDir dir;
  dir.Write("yotei.dat", "mon,a\r\n");
  std::string real = std::filesystem::canonical(dir.File("yotei.dat")).string();
  dir.Write(SCHEDULE_IDENTITY_NAME, "0123456789abcdef0123");
  EXPECT_TRUE(ReadScheduleIdentity(dir.File("yotei.dat")).name.empty());
  KeptIdentity made = MakeScheduleIdentity(dir.File("yotei.dat"));
  ASSERT_EQ(made.name.size(), 32u);
  EXPECT_EQ(dir.Read(SCHEDULE_IDENTITY_NAME), "0123456789abcdef0123\n" + made.name + " " + real + "\n");
}

// A directory that is not there (as one that cannot be written) keeps no identity.
TEST(ScheduleIdentity, NoneWhereNoneCanBeKept) {
  TempDir dir;
  EXPECT_TRUE(MakeScheduleIdentity(dir.File("missing/yotei.dat")).name.empty());
  EXPECT_FALSE(dir.Exists("missing"));
}

}  // namespace
