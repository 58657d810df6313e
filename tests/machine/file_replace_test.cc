// Appends that reach the disk and can be taken back, and whole-file replacement.
#include "machine/file_replace.h"

#include <gtest/gtest.h>

#include "tests/temp_dir.h"

namespace {

// The tests follow the length that AppendFlushed reports into TruncateBack, which uses it to undo
// the append, and check that ReplaceWholeFile swaps the content of an existing file through a
// temporary name. A length of -1 means the append never opened the file.
TEST(AppendFlushed, GrowsTheFileAndTellsTheLengthToCutBackTo) {
  TempDir dir;
  dir.Write("old", "one\r\n");
  long before = -2;
  ASSERT_EQ(AppendFlushed(dir.File("old"), "two\r\n", before), 0);
  EXPECT_EQ(before, 5);
  EXPECT_EQ(dir.Read("old"), "one\r\ntwo\r\n");
  ASSERT_EQ(TruncateBack(dir.File("old"), before), 0);
  EXPECT_EQ(dir.Read("old"), "one\r\n");
}

TEST(AppendFlushed, AMissingFileIsCreatedAndAnUnopenableOneReported) {
  TempDir dir;
  // Neither outcome gives -2, so the checks show that the call itself set the value.
  long before = -2;
  ASSERT_EQ(AppendFlushed(dir.File("new"), "x", before), 0);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(dir.Read("new"), "x");
  EXPECT_EQ(AppendFlushed(dir.File("no/such"), "x", before), 1);
  EXPECT_EQ(before, -1);
  EXPECT_EQ(TruncateBack(dir.File("new"), -1), 1);   // nothing to cut back to
  EXPECT_EQ(dir.Read("new"), "x");
}

TEST(ReplaceWholeFile, PutsTheNewContentInPlaceAndLeavesNoTemporary) {
  TempDir dir;
  dir.Write("f", "old");
  ASSERT_EQ(ReplaceWholeFile(dir.File("f"), dir.File("f.tmp"), "new"), 0);
  EXPECT_EQ(dir.Read("f"), "new");
  EXPECT_FALSE(dir.Exists("f.tmp"));
  // A missing target is refused, not created.
  EXPECT_EQ(ReplaceWholeFile(dir.File("missing"), dir.File("m.tmp"), "new"), 1);
  EXPECT_FALSE(dir.Exists("missing"));
}

}  // namespace
