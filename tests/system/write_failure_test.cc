// The reason told for a failed write, from real failed writes: a full device and a link that
// leads nowhere, each as the write left errno.
#include "system/write_failure.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "system/file_replace.h"
#include "tests/temp_dir.h"

namespace {

TEST(WriteFailure, AFullDiskIsSaidSo) {
  // /dev/full takes an open and fails every write with ENOSPC, as a full disk does.
  long lengthBefore = 0;
  errno = 0;
  ASSERT_NE(AppendFlushed("/dev/full", "a line\r\n", lengthBefore), 0);
  EXPECT_EQ(WriteFailureReason("/dev/full", errno), "the disk is full");
}

TEST(WriteFailure, ALinkThatLeadsNowhereIsNamedWithItsTarget) {
  TempDir dir;
  ASSERT_EQ(symlink(dir.File("gone/yotei.dat").c_str(), dir.File("yotei.dat").c_str()), 0);
  errno = 0;
  ASSERT_NE(WriteNewFile(dir.File("yotei.dat"), ""), 0);
  EXPECT_EQ(WriteFailureReason(dir.File("yotei.dat"), errno),
            "it is a link to " + dir.File("gone/yotei.dat") + ", which is not there");
}

TEST(WriteFailure, NoReasonWhenNothingTellsOne) {
  TempDir dir;
  dir.Write("yotei.dat", "");
  EXPECT_EQ(WriteFailureReason(dir.File("yotei.dat"), 0), "");
  // A link to a file that is there is no reason of itself.
  ASSERT_EQ(symlink(dir.File("yotei.dat").c_str(), dir.File("link").c_str()), 0);
  EXPECT_EQ(WriteFailureReason(dir.File("link"), 0), "");
}

}  // namespace
