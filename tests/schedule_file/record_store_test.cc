// The import record as an import reads and changes it from its file: every event found as the
// whole record read into memory holds it, changes seen at once, and the record written back
// with the changes in place and the new events at the end.
#include "schedule_file/record_store.h"

#include <gtest/gtest.h>

#include "../temp_dir.h"

namespace {

constexpr char KEY_A[] = "0123456789abcdef0123456789abcdef";
constexpr char KEY_B[] = "fedcba9876543210fedcba9876543210";

// Each record file is read for its events, lines and keys as written; a file not of its form holds
// none at all.
TEST(RecordStore, FindsWhatTheRecordHolds) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<RecordedEvent> events;   // found with these lines and keys
    std::vector<std::string> absent;     // looked up, not found
  };
  const std::string header2 = "planedt import record 2\tyotei.dat\n";
  const Case cases[] = {
      {"the first form", "planedt import record 1\tyotei.dat\na\tmon,a\na\ttue,a\nb\twed,b\n",
       {{"a", {"mon,a", "tue,a"}}, {"b", {"wed,b"}}}, {"c"}},
      {"keys and escapes", header2 + "a%09x\tmon,a%25\t" + KEY_A + "\nb\twed,b\n",
       {{"a\tx", {"mon,a%"}, KEY_A}, {"b", {"wed,b"}}}, {"a"}},
      {"lines of CR LF, the last without its end", "planedt import record 1\tyotei.dat\r\na\tmon,a\r\nb\twed,b",
       {{"a", {"mon,a"}}, {"b", {"wed,b"}}}, {}},
      {"one UID in two places: its lines together, the first key", header2 + "a\tmon,a\t" + KEY_A + "\nb\twed,b\na\tfri,a\t" + KEY_B + "\nc\tsun,c\n",
       {{"a", {"mon,a", "fri,a"}, KEY_A}, {"b", {"wed,b"}}, {"c", {"sun,c"}}}, {}},
      {"a line that is no record line", header2 + "a\tmon,a\nbroken\nb\twed,b\n", {}, {"a", "b"}},
      {"another schedule's", "planedt import record 1\tother.dat\na\tmon,a\n", {}, {"a"}},
      {"a broken escape", header2 + "a%zz\tmon,a\n", {}, {"a%zz", "a"}},
      {"empty", "", {}, {"a"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string schedule = dir.File("yotei.dat");
    dir.Write("yotei.uid", c.bytes);
    RecordStore store;
    OpenRecordStore(schedule, store);
    for (const RecordedEvent& expected : c.events) {
      const RecordedEvent* found = FindStoredEvent(store, expected.uid);
      ASSERT_NE(found, nullptr) << c.what << ": " << expected.uid;
      EXPECT_EQ(found->uid, expected.uid) << c.what;
      EXPECT_EQ(found->lines, expected.lines) << c.what << ": " << expected.uid;
      EXPECT_EQ(found->readKey, expected.readKey) << c.what << ": " << expected.uid;
    }
    for (const std::string& uid : c.absent) EXPECT_EQ(FindStoredEvent(store, uid), nullptr) << c.what << ": " << uid;
    for (const RecordedEvent& expected : c.events) {
      if (expected.readKey.empty()) continue;
      const RecordedEvent* byKey = FindStoredEventByKey(store, expected.readKey);
      ASSERT_NE(byKey, nullptr) << c.what << ": " << expected.uid;
      EXPECT_EQ(byKey->uid, expected.uid) << c.what;
    }
    // A key that is not the first of its event's lines is no key of it.
    if (c.events.empty() || c.events[0].readKey != KEY_B) EXPECT_EQ(FindStoredEventByKey(store, KEY_B), nullptr) << c.what;
  }
}

// Events changed, taken out, added, added twice and put back: each found as it is now, and the
// record written with the old events in their order and the new ones after them, as the whole
// record's writer writes the same events.
TEST(RecordStore, ChangesSeenAtOnceAndWrittenInTheRecordsOrder) {
  TempDir dir;
  std::string schedule = dir.File("yotei.dat");
  dir.Write("yotei.uid", std::string("planedt import record 2\tyotei.dat\n") + "a\tmon,a\t" + KEY_A +
                             "\nb\ttue,b\nc\twed,c\nd\tthu,d\n");
  RecordStore store;
  OpenRecordStore(schedule, store);
  StoreEvent(store, "b", {"tue,b moved", "fri,b"}, KEY_B);
  StoreEvent(store, "c", {}, "");
  StoreEvent(store, "new", {"sat,new"}, "");
  StoreEvent(store, "later", {"sun,later"}, "");
  StoreEvent(store, "new", {"sat,new again"}, KEY_A);
  StoreEvent(store, "d", {}, "");
  StoreEvent(store, "d", {"thu,d back"}, "");
  ASSERT_NE(FindStoredEvent(store, "b"), nullptr);
  EXPECT_EQ(FindStoredEvent(store, "b")->lines, (std::vector<std::string>{"tue,b moved", "fri,b"}));
  EXPECT_EQ(FindStoredEvent(store, "b")->readKey, KEY_B);
  EXPECT_EQ(FindStoredEvent(store, "c"), nullptr);
  ASSERT_NE(FindStoredEvent(store, "new"), nullptr);
  EXPECT_EQ(FindStoredEvent(store, "new")->lines, std::vector<std::string>{"sat,new again"});
  ASSERT_NE(FindStoredEventByKey(store, KEY_A), nullptr);
  EXPECT_EQ(FindStoredEventByKey(store, KEY_A)->uid, "a");
  ASSERT_TRUE(WriteRecordStore(store));

  const std::vector<RecordedEvent> whole = {{"a", {"mon,a"}, KEY_A},
                                            {"b", {"tue,b moved", "fri,b"}, KEY_B},
                                            {"d", {"thu,d back"}},
                                            {"new", {"sat,new again"}, KEY_A},
                                            {"later", {"sun,later"}}};
  TempDir expected;
  ASSERT_TRUE(WriteRecordEvents(expected.File("yotei.dat"), true, [&whole](const auto& put) {
    for (const RecordedEvent& event : whole) {
      if (!put(event)) return false;
    }
    return true;
  }));
  EXPECT_EQ(dir.Read("yotei.uid"), expected.Read("yotei.uid"));
  EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp"));
}

// Into a schedule without a record: the record is made of the new events alone, of the first
// form while none has a key.
TEST(RecordStore, MadeWhereThereWasNone) {
  TempDir dir;
  std::string schedule = dir.File("yotei.dat");
  RecordStore store;
  OpenRecordStore(schedule, store);
  EXPECT_EQ(FindStoredEvent(store, "a"), nullptr);
  StoreEvent(store, "a", {"mon,a"}, "");
  StoreEvent(store, "b\tx", {"tue,b%"}, "");
  ASSERT_TRUE(WriteRecordStore(store));
  EXPECT_EQ(dir.Read("yotei.uid"), "planedt import record 1\tyotei.dat\na\tmon,a\nb%09x\ttue,b%25\n");
}

}  // namespace
