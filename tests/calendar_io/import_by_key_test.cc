// A VEVENT read again by the key of its text as read: the events, notes, outcomes and schedule
// are those of parsing every event again, for events unchanged, changed, moved, edited by the
// user in the schedule, in another zone, rules and instances; only an event unchanged whose
// reading depends on nothing but its text is taken from the record.
#include <gtest/gtest.h>

#include "../temp_dir.h"
#include "calendar_files.h"
#include "calendar_io/import_merge.h"
#include "schedule_file/import_record.h"
#include "calendar_io/read_key.h"

namespace {

class ImportByKey : public JapanTime {};

std::string Calendar(const std::string& events) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:t\r\n"
         "BEGIN:VTIMEZONE\r\nTZID:Paris\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0100\r\n"
         "TZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n" + events + "END:VCALENDAR\r\n";
}

std::string Event(const std::string& uid, const std::string& start, const std::string& summary,
                  const std::string& more = "") {
  return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART" + start + "\r\nSUMMARY:" + summary + "\r\n" + more +
         "END:VEVENT\r\n";
}

// The first file, and the second with one event of each kind of change.
const std::string FIRST = Calendar(
    Event("same", ":20261222T100000", "dentist") + Event("moved", ":20261223T100000", "lunch") +
    Event("renamed", ";VALUE=DATE:20261224", "party") + Event("edited", ":20261225T080000Z", "call") +
    Event("zoned", ";TZID=Paris:20261226T090000", "train", "DTEND;TZID=Paris:20261226T120000\r\n") +
    Event("rule", ":20261221T100000", "gym", "RRULE:FREQ=WEEKLY;COUNT=3\r\n") +
    Event("later", ":20261227T100000", "walk") + Event("dropped", ":20261228T100000", "shop"));
const std::string SECOND = Calendar(
    Event("later", ":20261227T100000", "walk") +   // out of the record's order
    Event("same", ":20261222T100000", "dentist") + Event("moved", ":20261223T113000", "lunch") +
    Event("renamed", ";VALUE=DATE:20261224", "New Year party") + Event("edited", ":20261225T080000Z", "call") +
    Event("zoned", ";TZID=Paris:20261226T090000", "train", "DTEND;TZID=Paris:20261226T120000\r\n") +
    Event("rule", ":20261221T100000", "gym", "RRULE:FREQ=WEEKLY;COUNT=3\r\n") +
    Event("rule", ":20261229T150000", "gym", "RECURRENCE-ID:20261228T100000\r\n") +
    Event("new", ":20261230T100000", "cinema"));

void ExpectSameEvents(const IcsImport& byKey, const IcsImport& parsed) {
  ASSERT_EQ(byKey.events.size(), parsed.events.size());
  for (size_t i = 0; i < parsed.events.size(); i++) {
    const ImportedEvent& a = byKey.events[i];
    const ImportedEvent& b = parsed.events[i];
    EXPECT_EQ(a.uid, b.uid) << i;
    EXPECT_EQ(a.recurrenceId, b.recurrenceId) << i;
    EXPECT_EQ(a.text, b.text) << i;
    EXPECT_EQ(a.lines, b.lines) << i;
    EXPECT_EQ(a.form, b.form) << i;
    EXPECT_EQ(a.reason, b.reason) << i;
    EXPECT_EQ(a.readKey, b.readKey) << i;
  }
  EXPECT_EQ(byKey.notes, parsed.notes);
}

// The schedule after the first import with the user's own line and an edit, in `dir`.
std::string FirstImport(TempDir& dir) {
  std::string path = dir.File("yotei.dat");
  dir.Write("yotei.dat", "mon,mine\r\n");
  IcsImport events;
  EXPECT_EQ(ReadIcsEvents(FIRST, TestToday(), &events), ICS_READ);
  EXPECT_EQ(ImportIntoSchedule(path, path, events, TestToday(), false).result, RewriteResult::OK);
  std::string schedule = dir.Read("yotei.dat");
  size_t call = schedule.find(",call\r\n");
  EXPECT_NE(call, std::string::npos);
  dir.Write("yotei.dat", schedule.substr(0, call) + ",call Bob\r\n" + schedule.substr(call + 7));
  return path;
}

TEST_F(ImportByKey, TheSameAsParsingEveryEventAgain) {
  TempDir parsedDir, byKeyDir;
  std::string parsedPath = FirstImport(parsedDir), byKeyPath = FirstImport(byKeyDir);
  ASSERT_EQ(parsedDir.Read("yotei.dat"), byKeyDir.Read("yotei.dat"));
  RecordStore known;
  OpenRecordStore(byKeyPath, known);
  IcsImport parsed, byKey;
  ASSERT_EQ(ReadIcsEvents(SECOND, TestToday(), &parsed), ICS_READ);
  ASSERT_EQ(ReadIcsEvents(SECOND, TestToday(), &byKey, &known), ICS_READ);
  ExpectSameEvents(byKey, parsed);
  // Only single events read without a note have a key: not the rule nor its instance.
  for (const ImportedEvent& event : parsed.events) {
    EXPECT_EQ(event.readKey.empty(), event.uid == "rule") << event.uid;
  }
  for (bool dryRun : {true, false}) {
    ScheduleImport a = ImportIntoSchedule(parsedPath, parsedPath, parsed, TestToday(), dryRun);
    ScheduleImport b = ImportIntoSchedule(byKeyPath, byKeyPath, byKey, TestToday(), dryRun);
    ASSERT_EQ(a.outcomes.size(), b.outcomes.size());
    for (size_t i = 0; i < a.outcomes.size(); i++) {
      EXPECT_EQ(a.outcomes[i].action, b.outcomes[i].action) << i;
      EXPECT_EQ(a.outcomes[i].added, b.outcomes[i].added) << i;
      EXPECT_EQ(a.outcomes[i].removed, b.outcomes[i].removed) << i;
    }
    EXPECT_EQ(parsedDir.Read("yotei.dat"), byKeyDir.Read("yotei.dat"));
    EXPECT_EQ(parsedDir.Read(IMPORT_RECORD_NAME), byKeyDir.Read(IMPORT_RECORD_NAME));
  }
  EXPECT_NE(parsedDir.Read("yotei.dat").find("mon,mine\r\n"), std::string::npos);
}

// The import as planedt makes it: each event merged as it is read, while the record it is read
// by changes (events updated, moved, added at the end, found out of order).
TEST_F(ImportByKey, MergedAsReadTheSameAsParsingEveryEventFirst) {
  TempDir parsedDir, streamedDir;
  std::string parsedPath = FirstImport(parsedDir), streamedPath = FirstImport(streamedDir);
  IcsImport parsed;
  ASSERT_EQ(ReadIcsEvents(SECOND, TestToday(), &parsed), ICS_READ);
  ScheduleImport a = ImportIntoSchedule(parsedPath, parsedPath, parsed, TestToday(), false);
  std::vector<EventOutcome> outcomes;
  std::vector<std::string> notes;
  EventFeed feed = [&](RecordStore& known, const std::function<void(ImportedEvent&&)>& take) {
    std::FILE* file = fmemopen(const_cast<char*>(SECOND.data()), SECOND.size(), "r");
    IcsSink to{take, [&](std::string&& note) { notes.push_back(note); }};
    IcsReadResult read = StreamIcsEvents(file, TestToday(), to, &known, streamedPath);
    std::fclose(file);
    return read;
  };
  ScheduleImport b = StreamIntoSchedule(streamedPath, streamedPath, feed, TestToday(), false,
                                        [&](const ImportedEvent&, const EventOutcome& outcome) { outcomes.push_back(outcome); });
  EXPECT_EQ(b.read, ICS_READ);
  ASSERT_EQ(a.outcomes.size(), outcomes.size());
  for (size_t i = 0; i < outcomes.size(); i++) {
    EXPECT_EQ(a.outcomes[i].action, outcomes[i].action) << i;
    EXPECT_EQ(a.outcomes[i].added, outcomes[i].added) << i;
  }
  EXPECT_EQ(notes, parsed.notes);
  EXPECT_EQ(parsedDir.Read("yotei.dat"), streamedDir.Read("yotei.dat"));
  EXPECT_EQ(parsedDir.Read(IMPORT_RECORD_NAME), streamedDir.Read(IMPORT_RECORD_NAME));
}

// Whether the event "same" of SECOND came from the record: its recorded line is changed, which
// only a read that did not parse it again gives back.
bool TakenFromRecord(const std::string& path) {
  std::string saved = ReadBytes(ImportRecordPath(path));
  {
    RecordStore record;
    OpenRecordStore(path, record);
    const RecordedEvent* same = FindStoredEvent(record, "same");
    if (same == nullptr) return false;
    std::string changed = same->lines[0] + " (recorded)";
    std::string key = same->readKey;
    StoreEvent(record, "same", {changed}, key);
    EXPECT_TRUE(WriteRecordStore(record));
  }
  RecordStore known;
  OpenRecordStore(path, known);
  IcsImport events;
  EXPECT_EQ(ReadIcsEvents(SECOND, TestToday(), &events, &known), ICS_READ);
  WriteBytes(ImportRecordPath(path), saved);
  return events.events.at(1).lines.at(0).find(" (recorded)") != std::string::npos;
}

TEST_F(ImportByKey, ParsedAgainWhenAnythingItDependsOnChanged) {
  TempDir dir;
  std::string path = FirstImport(dir);
  EXPECT_TRUE(TakenFromRecord(path));
  // Another local time zone gives other lines of zoned times.
  setenv("TZ", "EST+5", 1);
  tzset();
  EXPECT_FALSE(TakenFromRecord(path));
  setenv("TZ", "JST-9", 1);
  tzset();
  // The sync sets lines without a key: they are not those of a reading.
  {
    RecordStore record;
    OpenRecordStore(path, record);
    ASSERT_NE(FindStoredEvent(record, "same"), nullptr);
    std::vector<std::string> lines = FindStoredEvent(record, "same")->lines;
    StoreEvent(record, "same", {lines.begin(), lines.end()}, "");
    ASSERT_TRUE(WriteRecordStore(record));
  }
  EXPECT_FALSE(TakenFromRecord(path));
}

TEST_F(ImportByKey, AZoneOfTheFileChangedIsAnotherKey) {
  IcsImport first, second;
  std::string moved = FIRST;
  moved.replace(moved.find("TZOFFSETTO:+0100"), 16, "TZOFFSETTO:+0200");
  ASSERT_EQ(ReadIcsEvents(FIRST, TestToday(), &first), ICS_READ);
  ASSERT_EQ(ReadIcsEvents(moved, TestToday(), &second), ICS_READ);
  ASSERT_EQ(first.events[0].uid, "same");
  EXPECT_NE(first.events[0].readKey, second.events[0].readKey);
  EXPECT_NE(first.events[4].lines, second.events[4].lines);
}

}  // namespace
