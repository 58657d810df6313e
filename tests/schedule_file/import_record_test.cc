// The record of what imports made: written and read back as it was, and taken as none when it is
// not the record of this schedule or not of its form.
#include "schedule_file/import_record.h"

#include <gtest/gtest.h>


#include "../temp_dir.h"

namespace {

TEST(ImportRecord, WrittenAndReadBackWithAnyBytesInUidsAndLines) {
  TempDir dir;
  std::string schedule = dir.File("yotei.dat");
  ImportRecord record;
  RecordEventLines(record, "a%20b\tc\r\nd@x", {"mon,a", "wed,a"});
  RecordEventLines(record, "plain@host", {"2026/12/24,tab\there %41 cr\r"});
  RecordEventLines(record, "empty-lines", {""});
  ASSERT_TRUE(WriteImportRecord(schedule, record));
  EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp"));
  ImportRecord read = ReadImportRecord(schedule);
  ASSERT_EQ(read.events.size(), 3u);
  for (const RecordedEvent& event : record.events) {
    const RecordedEvent* found = FindRecordedEvent(read, event.uid);
    ASSERT_NE(found, nullptr) << event.uid;
    EXPECT_EQ(found->lines, event.lines) << event.uid;
  }
  EXPECT_EQ(read.events[0].uid, "a%20b\tc\r\nd@x");   // in the order recorded
  EXPECT_EQ(FindRecordedEvent(read, "missing"), nullptr);
}

// Keys of readings are written in the form 2 and read back; a record without any is written
// in the form 1 that older programs read, and setting lines without a key takes the key away.
TEST(ImportRecord, KeysOfReadingsKeptInTheSecondFormOnly) {
  TempDir dir;
  std::string schedule = dir.File("yotei.dat");
  ImportRecord record;
  RecordEventLines(record, "k", {"mon,a", "tue,a"}, "0123456789abcdef0123456789abcdef");
  RecordEventLines(record, "plain", {"wed,b"});
  ASSERT_TRUE(WriteImportRecord(schedule, record));
  EXPECT_EQ(dir.Read("yotei.uid"), "planedt import record 2\tyotei.dat\nk\tmon,a\t0123456789abcdef0123456789abcdef\n"
                                   "k\ttue,a\nplain\twed,b\n");
  ImportRecord read = ReadImportRecord(schedule);
  ASSERT_EQ(read.events.size(), 2u);
  EXPECT_EQ(read.events[0].lines, (std::vector<std::string>{"mon,a", "tue,a"}));
  EXPECT_EQ(read.events[0].readKey, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(read.events[1].readKey, "");
  RecordEventLines(read, "k", {"mon,a", "tue,a"});
  ASSERT_TRUE(WriteImportRecord(schedule, read));
  EXPECT_EQ(dir.Read("yotei.uid"), "planedt import record 1\tyotei.dat\nk\tmon,a\nk\ttue,a\nplain\twed,b\n");
  // In the form 1 a tab in a line's field is no key.
  dir.Write("yotei.uid", "planedt import record 1\tyotei.dat\nk\tmon,a\tx\n");
  read = ReadImportRecord(schedule);
  ASSERT_EQ(read.events.size(), 1u);
  EXPECT_EQ(read.events[0].lines, std::vector<std::string>{"mon,a\tx"});
  EXPECT_EQ(read.events[0].readKey, "");
}

TEST(ImportRecord, LinesReplacedAndEventsTakenOut) {
  ImportRecord record;
  RecordEventLines(record, "a", {"mon,a"});
  RecordEventLines(record, "b", {"tue,b"});
  RecordEventLines(record, "c", {"wed,c"});
  RecordEventLines(record, "a", {"thu,a", "fri,a"});
  RecordEventLines(record, "a", {});
  RecordEventLines(record, "missing", {});
  ASSERT_EQ(record.events.size(), 2u);
  EXPECT_EQ(FindRecordedEvent(record, "a"), nullptr);
  ASSERT_NE(FindRecordedEvent(record, "b"), nullptr);
  EXPECT_EQ(FindRecordedEvent(record, "b")->lines, std::vector<std::string>{"tue,b"});
  ASSERT_NE(FindRecordedEvent(record, "c"), nullptr);
  EXPECT_EQ(FindRecordedEvent(record, "c")->lines, std::vector<std::string>{"wed,c"});
}

TEST(ImportRecord, ANewRecordReplacesTheOldOneWhole) {
  TempDir dir;
  std::string schedule = dir.File("yotei.dat");
  ImportRecord record;
  RecordEventLines(record, "a", {"mon,a"});
  RecordEventLines(record, "b", {"tue,b"});
  ASSERT_TRUE(WriteImportRecord(schedule, record));
  RecordEventLines(record, "a", {});
  ASSERT_TRUE(WriteImportRecord(schedule, record));
  ImportRecord read = ReadImportRecord(schedule);
  ASSERT_EQ(read.events.size(), 1u);
  EXPECT_EQ(read.events[0].uid, "b");
}

// Each of these is no record of yotei.dat: all of it counts as none.
TEST(ImportRecord, WhatIsNotThisSchedulesRecordIsNone) {
  struct Case {
    const char* what;
    const char* bytes;
  };
  const Case cases[] = {
      {"another schedule's", "planedt import record 1\tother.dat\nuid\tmon,a\n"},
      {"no header", "uid\tmon,a\n"},
      {"a line without a tab", "planedt import record 1\tyotei.dat\nuid\tmon,a\nbroken\n"},
      {"a broken escape", "planedt import record 1\tyotei.dat\nuid\tmon,a\nu%2\tx\n"},
      {"an escape of no hex digits", "planedt import record 1\tyotei.dat\nuid%zz\tmon,a\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write(IMPORT_RECORD_NAME, c.bytes);
    ImportRecord read = ReadImportRecord(dir.File("yotei.dat"));
    EXPECT_TRUE(read.events.empty()) << c.what;
    EXPECT_TRUE(read.byUid.empty()) << c.what;
  }
  TempDir dir;
  dir.Write(IMPORT_RECORD_NAME, "planedt import record 1\tyotei.dat\r\nuid\tmon,a\r\n");
  EXPECT_EQ(ReadImportRecord(dir.File("yotei.dat")).events.size(), 1u) << "CR LF line ends are read too";
  EXPECT_TRUE(ReadImportRecord(dir.File("missing/yotei.dat")).events.empty());
}

}  // namespace
