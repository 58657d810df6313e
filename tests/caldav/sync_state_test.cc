// The sync record: written and read back with every field that needs escaping, and read as a
// first sync (no record) whenever it is cut short, damaged, or of another schedule or URL.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../temp_dir.h"
#include "caldav/sync_state.h"

namespace {

SyncState Sample() {
  SyncState state;
  state.url = "https://dav.example/cal/";
  state.syncToken = "http://radicale.org/ns/sync/ab%cd";
  state.events.push_back({"/cal/a b.ics", "\"e1\"", "uid-1@planedt", {"2099/01/05,\x8e\x95\x88\xe3\t%0A"}});
  state.events.push_back({"/cal/b.ics", "W/\"2\"", "phone\r\n2", {"mon,x", "tue,x"}});
  state.events.push_back({"/cal/c.ics", "\"4\"", "rule", {"2099/01/05,y", "2099/01/19,y"}, EventDates::FROM_TODAY});
  state.events.push_back({"/cal/todo.ics", "\"3\"", "todo", {}});
  return state;
}

bool Same(const SyncState& a, const SyncState& b) {
  if (a.url != b.url || a.syncToken != b.syncToken || a.events.size() != b.events.size()) return false;
  for (size_t i = 0; i < a.events.size(); i++) {
    const SyncedEvent& x = a.events[i];
    const SyncedEvent& y = b.events[i];
    if (x.href != y.href || x.etag != y.etag || x.uid != y.uid || x.lines != y.lines || x.dates != y.dates) return false;
  }
  return true;
}

TEST(SyncState, WrittenAndReadBack) {
  TempDir dir;
  std::string schedule = dir.path + "yotei.dat";
  ASSERT_TRUE(WriteSyncState(schedule, Sample()));
  EXPECT_EQ(SyncStatePath(schedule), dir.path + "yotei.dav");
  EXPECT_TRUE(Same(ReadSyncState(schedule, Sample().url), Sample()));
  // Written again in its place, with no temporary left beside it.
  SyncState fewer = Sample();
  fewer.events.pop_back();
  ASSERT_TRUE(WriteSyncState(schedule, fewer));
  EXPECT_TRUE(Same(ReadSyncState(schedule, fewer.url), fewer));
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path)) files++;
  EXPECT_EQ(files, 1);
}

// A record of thousands of events is written a run at a time: every event, in order, and the
// file's text is what SyncStateText makes of it.
TEST(SyncState, LargeWrittenWhole) {
  TempDir dir;
  std::string schedule = dir.path + "yotei.dat";
  SyncState large = Sample();
  for (int i = 0; i < 3000; i++) {
    std::string n = std::to_string(i);
    large.events.push_back({"/cal/event-" + n + ".ics", "\"" + n + "\"", "uid-" + n, {"2099/01/05,event " + n}});
  }
  ASSERT_TRUE(WriteSyncState(schedule, large));
  EXPECT_TRUE(Same(ReadSyncState(schedule, large.url), large));
  std::string text = dir.Read("yotei.dav");
  EXPECT_GT(text.size(), 128u * 1024);
  EXPECT_EQ(text, SyncStateText("yotei.dat", large));
}

TEST(SyncState, IsNoMoreOpenToOthersThanTheSchedule) {
  mode_t saved = umask(022);
  for (mode_t mode : {0600, 0640, 0644, 0666}) {
    TempDir dir;
    std::string schedule = dir.path + "yotei.dat";
    dir.Write("yotei.dat", "mon,x\r\n");
    ASSERT_EQ(chmod(schedule.c_str(), mode), 0);
    ASSERT_TRUE(WriteSyncState(schedule, Sample()));
    struct stat info {};
    ASSERT_EQ(stat(SyncStatePath(schedule).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, mode & ~022) << std::oct << mode;
  }
  umask(saved);
}

TEST(SyncState, EveryFieldOnOneLine) {
  std::string text = SyncStateText("yotei.dat", Sample());
  // Header, url, token, four events, five lines, end.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
  // A rule's dated occurrences are told by a field of its event line alone.
  EXPECT_NE(text.find("\trule\tdated\n"), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(SyncState, DamagedIsNone) {
  std::string text = SyncStateText("yotei.dat", Sample());
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"cut short before its end", text.substr(0, text.size() - 4)},
      {"cut short in a line", text.substr(0, text.size() / 2)},
      {"of another schedule", SyncStateText("other.dat", Sample())},
      {"a broken escape", text.substr(0, text.find("%0A")) + "%G" + text.substr(text.find("%0A") + 3)},
      {"a line before any event", "planedt sync state 1\tyotei.dat\nurl\tu\ntoken\t\nline\tx\nend\n"},
      {"something after its end", text + "event\ta\tb\tc\n"},
      {"an unknown keyword", text.substr(0, text.find("event")) + "evnt\ta\tb\tc\n" + "end\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SyncState read;
    EXPECT_FALSE(ParseSyncState(c.text, "yotei.dat", &read)) << c.what;
  }
  SyncState read;
  EXPECT_TRUE(ParseSyncState(text, "yotei.dat", &read));
}

TEST(SyncState, OfAnotherUrlOrMissingIsNone) {
  TempDir dir;
  std::string schedule = dir.path + "yotei.dat";
  EXPECT_TRUE(ReadSyncState(schedule, Sample().url).events.empty());
  ASSERT_TRUE(WriteSyncState(schedule, Sample()));
  SyncState other = ReadSyncState(schedule, "https://elsewhere.example/cal/");
  EXPECT_TRUE(other.events.empty());
  EXPECT_TRUE(other.syncToken.empty());
}

}  // namespace
