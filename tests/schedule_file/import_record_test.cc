// The record of what imports made: written and read back as it was, and taken as none when it is
// not the record of this schedule or not of its form.
#include "schedule_file/import_record.h"

#include <gtest/gtest.h>

#include "schedule_file/record_store.h"
#include "tests/temp_dir.h"

namespace {

std::vector<std::string_view> Views(const std::vector<std::string>& lines) { return {lines.begin(), lines.end()}; }

// Each event stored (no lines takes it out) in the record beside `schedule` through a store opened
// anew, and the record written.
bool StoreAndWrite(const std::string& schedule, const std::vector<RecordedEvent>& events) {
  RecordStore store;
  OpenRecordStore(schedule, store);
  for (const RecordedEvent& event : events) StoreEvent(store, event.uid, Views(event.lines), event.readKey);
  return WriteRecordStore(store);
}

// The lines recorded for `uid` beside `schedule`, read by a store opened anew; none when the
// record has no such event.
std::optional<RecordedEvent> ReadBack(const std::string& schedule, std::string_view uid) {
  RecordStore store;
  OpenRecordStore(schedule, store);
  const RecordedEvent* found = FindStoredEvent(store, uid);
  return found == nullptr ? std::nullopt : std::optional<RecordedEvent>(*found);
}

TEST(ImportRecord, WrittenAndReadBackWithAnyBytesInUidsAndLines) {
  TempDir dir;
  std::string schedule = dir.File("yotei.dat");
  const std::vector<RecordedEvent> events = {{"a%20b\tc\r\nd@x", {"mon,a", "wed,a"}},
                                             {"plain@host", {"2026/12/24,tab\there %41 cr\r"}},
                                             {"empty-lines", {""}}};
  ASSERT_TRUE(StoreAndWrite(schedule, events));
  EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp"));
  for (const RecordedEvent& event : events) {
    std::optional<RecordedEvent> found = ReadBack(schedule, event.uid);
    ASSERT_TRUE(found) << event.uid;
    EXPECT_EQ(found->lines, event.lines) << event.uid;
  }
  std::string bytes = dir.Read(IMPORT_RECORD_NAME);
  EXPECT_LT(bytes.find("a%2520b%09c%0D%0Ad@x\t"), bytes.find("plain@host\t"));   // in the order recorded
  EXPECT_FALSE(ReadBack(schedule, "missing"));
}

// Keys of readings are written in the form 2 and read back; a record without any is written
// in the form 1 that older programs read, and setting lines without a key takes the key away.
TEST(ImportRecord, KeysOfReadingsKeptInTheSecondFormOnly) {
  TempDir dir;
  std::string schedule = dir.File("yotei.dat");
  const std::string KEY = "0123456789abcdef0123456789abcdef";
  ASSERT_TRUE(StoreAndWrite(schedule, {{"k", {"mon,a", "tue,a"}, KEY}, {"plain", {"wed,b"}}}));
  EXPECT_EQ(dir.Read("yotei.uid"), "planedt import record 2\tyotei.dat\nk\tmon,a\t" + KEY + "\nk\ttue,a\nplain\twed,b\n");
  ASSERT_TRUE(ReadBack(schedule, "k"));
  EXPECT_EQ(ReadBack(schedule, "k")->lines, (std::vector<std::string>{"mon,a", "tue,a"}));
  EXPECT_EQ(ReadBack(schedule, "k")->readKey, KEY);
  EXPECT_EQ(ReadBack(schedule, "plain")->readKey, "");
  ASSERT_TRUE(StoreAndWrite(schedule, {{"k", {"mon,a", "tue,a"}}}));
  EXPECT_EQ(dir.Read("yotei.uid"), "planedt import record 1\tyotei.dat\nk\tmon,a\nk\ttue,a\nplain\twed,b\n");
  // In the form 1 a tab in a line's field is no key.
  dir.Write("yotei.uid", "planedt import record 1\tyotei.dat\nk\tmon,a\tx\n");
  ASSERT_TRUE(ReadBack(schedule, "k"));
  EXPECT_EQ(ReadBack(schedule, "k")->lines, std::vector<std::string>{"mon,a\tx"});
  EXPECT_EQ(ReadBack(schedule, "k")->readKey, "");
}

TEST(ImportRecord, LinesReplacedAndEventsTakenOut) {
  TempDir dir;
  std::string schedule = dir.File("yotei.dat");
  RecordStore store;
  OpenRecordStore(schedule, store);
  StoreEvent(store, "a", {"mon,a"}, "");
  StoreEvent(store, "b", {"tue,b"}, "");
  StoreEvent(store, "c", {"wed,c"}, "");
  StoreEvent(store, "a", {"thu,a", "fri,a"}, "");
  StoreEvent(store, "a", {}, "");
  StoreEvent(store, "missing", {}, "");
  EXPECT_EQ(FindStoredEvent(store, "a"), nullptr);
  ASSERT_NE(FindStoredEvent(store, "b"), nullptr);
  EXPECT_EQ(FindStoredEvent(store, "b")->lines, std::vector<std::string>{"tue,b"});
  ASSERT_NE(FindStoredEvent(store, "c"), nullptr);
  EXPECT_EQ(FindStoredEvent(store, "c")->lines, std::vector<std::string>{"wed,c"});
  ASSERT_TRUE(WriteRecordStore(store));
  EXPECT_EQ(dir.Read("yotei.uid"), "planedt import record 1\tyotei.dat\nb\ttue,b\nc\twed,c\n");
}

TEST(ImportRecord, ANewRecordReplacesTheOldOneWhole) {
  TempDir dir;
  std::string schedule = dir.File("yotei.dat");
  ASSERT_TRUE(StoreAndWrite(schedule, {{"a", {"mon,a"}}, {"b", {"tue,b"}}}));
  ASSERT_TRUE(StoreAndWrite(schedule, {{"a", {}}}));
  EXPECT_FALSE(ReadBack(schedule, "a"));
  EXPECT_TRUE(ReadBack(schedule, "b"));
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
      {"an escape of no hex digits", "planedt import record 1\tyotei.dat\nuid\tmon,a\nuid%zz\tmon,a\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write(IMPORT_RECORD_NAME, c.bytes);
    EXPECT_FALSE(ReadBack(dir.File("yotei.dat"), "uid")) << c.what;
  }
  TempDir dir;
  dir.Write(IMPORT_RECORD_NAME, "planedt import record 1\tyotei.dat\r\nuid\tmon,a\r\n");
  EXPECT_TRUE(ReadBack(dir.File("yotei.dat"), "uid")) << "CR LF line ends are read too";
  EXPECT_FALSE(ReadBack(dir.File("missing/yotei.dat"), "uid"));
}

}  // namespace
