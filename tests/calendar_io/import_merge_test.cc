// The import into the schedule file: only new lines added, in one rewrite under the lock; an
// event under the same UID put in the place of its old lines where they are as they were made;
// the own export imported back changes nothing; a dry run changes nothing.
#include "calendar_io/import_merge.h"

#include <gtest/gtest.h>

#include "../case_names.h"
#include "../temp_dir.h"
#include "calendar_files.h"
#include "calendar_io/ics_export.h"
#include "machine/dos_text.h"
#include "schedule_file/rewrite_lock.h"
#include "schedule_file/temp_rewrite.h"
#include "system/file_lock.h"
#include "tests/case_names.h"

namespace {

class ImportMerge : public JapanTime {};

// Events without a UID, one line each.
IcsImport EventsOf(const std::vector<std::string>& lines) {
  IcsImport events;
  for (const std::string& line : lines) {
    ImportedEvent event;
    event.lines = {line};
    events.events.push_back(event);
  }
  return events;
}

int AddedLines(const ScheduleImport& done) {
  int added = 0;
  for (const EventOutcome& outcome : done.outcomes) added += static_cast<int>(outcome.added.size());
  return added;
}

IcsImport Read(const std::string& ics) {
  IcsImport events;
  EXPECT_EQ(ReadIcsEvents(ics, TestToday(), &events), ICS_READ);
  return events;
}

std::string Calendar(const std::string& events) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:t\r\n" + events + "END:VCALENDAR\r\n";
}

std::string Event(const std::string& uid, const std::string& start, const std::string& summary) {
  return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART:" + start + "\r\nSUMMARY:" + summary + "\r\nEND:VEVENT\r\n";
}

TEST_F(ImportMerge, AddsOnlyNewLinesAtTheEndInOneRewrite) {
  TempDir dir;
  dir.Write("yotei.dat", "mon,a\r\ntue,b");   // the last line without its line end
  ScheduleImport done = ImportIntoSchedule(dir.File("yotei.dat"), "/s",
                                           EventsOf({"tue,b\n", "wed,c\n", "mon,a\n", "wed,c\n", "thu,d\n"}),
                                           TestToday(), false);
  ASSERT_EQ(done.result, RewriteResult::OK);
  EXPECT_EQ(AddedLines(done), 2);
  EXPECT_EQ(dir.Read("yotei.dat"), "mon,a\r\ntue,b\r\nwed,c\r\nthu,d\r\n");
  EXPECT_FALSE(dir.HasFileStartingWith(SCHEDULE_TEMPORARY_PREFIX));
}

TEST_F(ImportMerge, NothingNewLeavesTheFileAlone) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, "mon,a\r\n");
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  auto before = std::filesystem::last_write_time(path);
  ScheduleImport done = ImportIntoSchedule(path, "/s", EventsOf({"mon,a\n"}), TestToday(), false);
  ASSERT_EQ(done.result, RewriteResult::OK);
  EXPECT_EQ(AddedLines(done), 0);
  EXPECT_EQ(done.outcomes[0].action, ImportAction::ALREADY_THERE);
  EXPECT_EQ(std::filesystem::last_write_time(path), before);
}

TEST_F(ImportMerge, WhileAnEditorHoldsTheLockNothingIsAdded) {
  TempDir dir;
  dir.Write("yotei.dat", "mon,a\r\n");
  FileLock editor;
  ASSERT_EQ(BeginScheduleRewrite(dir.File("yotei.dat"), editor), RewriteResult::OK);
  EXPECT_EQ(ImportIntoSchedule(dir.File("yotei.dat"), "/s", EventsOf({"tue,b\n"}), TestToday(), false).result,
            RewriteResult::BUSY);
  EXPECT_EQ(dir.Read("yotei.dat"), "mon,a\r\n");
  ReleaseFileLock(editor);
  EXPECT_EQ(ImportIntoSchedule(dir.File("yotei.dat"), "/s", EventsOf({"tue,b\n"}), TestToday(), false).result,
            RewriteResult::OK);
  EXPECT_EQ(dir.Read("yotei.dat"), "mon,a\r\ntue,b\r\n");
}

TEST_F(ImportMerge, MissingScheduleIsMadeAndAnUnreadableOneLeftAlone) {
  TempDir dir;
  std::string path = dir.File("new.dat");
  ASSERT_EQ(ImportIntoSchedule(path, "/s", EventsOf({"mon,a\n"}), TestToday(), false).result, RewriteResult::OK);
  EXPECT_EQ(ReadBytes(path), "mon,a\r\n");
  std::filesystem::create_directory(dir.File("dir.dat"));
  EXPECT_EQ(ImportIntoSchedule(dir.File("dir.dat"), "/s", EventsOf({"mon,a\n"}), TestToday(), false).result,
            RewriteResult::NOT_READ);
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("dir.dat")));
}

// Lines whose import of their own export differs in bytes from the line: the same events, so
// nothing changes.
TEST_F(ImportMerge, OwnExportImportedBackChangesNothing) {
  TempDir dir;
  std::string schedule =
      Utf8ToSjis("TUE,燃えるごみ\r\nthu@22:00-01:00,夜勤\r\nmon,a\x01" "b\r\n#Fri@07:00,朝市\r\nmon,a\x01" "b\r\n"
                 "wed,一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三\r\n12/24,イブ\r\n"
                 "2027/01/15@08:00,  先頭に空白\r\n");
  dir.Write("yotei.dat", schedule);
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadAllPieces(dir.File("yotei.dat"), WHOLE_LINE, lines));
  std::string identity = dir.File("yotei.dat");
  IcsImport events = Read(ExportSchedule(lines, identity, TestToday(), 0).calendar);
  ScheduleImport done = ImportIntoSchedule(dir.File("yotei.dat"), identity, events, TestToday(), false);
  ASSERT_EQ(done.result, RewriteResult::OK);
  ASSERT_EQ(done.outcomes.size(), 8u);
  for (const EventOutcome& outcome : done.outcomes) EXPECT_EQ(outcome.action, ImportAction::ALREADY_THERE);
  EXPECT_EQ(dir.Read("yotei.dat"), schedule);
  EXPECT_FALSE(dir.Exists(IMPORT_RECORD_NAME));
}

// A calendar program moved an event of the export: its line is replaced where it stands.
TEST_F(ImportMerge, OwnExportMovedElsewhereReplacesItsLine) {
  TempDir dir;
  dir.Write("yotei.dat", "mon,a\r\n2026/12/24@10:00,b\r\ntue,c\r\n");
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadAllPieces(dir.File("yotei.dat"), WHOLE_LINE, lines));
  std::string identity = dir.File("yotei.dat");
  std::string calendar = ExportSchedule(lines, identity, TestToday(), 0).calendar;
  size_t at = calendar.find("DTSTART:20261224T100000");
  ASSERT_NE(at, std::string::npos);
  calendar.replace(at, 23, "DTSTART:20261225T110000");
  IcsImport events = Read(calendar);
  ScheduleImport done = ImportIntoSchedule(dir.File("yotei.dat"), identity, events, TestToday(), false);
  ASSERT_EQ(done.result, RewriteResult::OK);
  EXPECT_EQ(dir.Read("yotei.dat"), "mon,a\r\n2026/12/25@11:00,b\r\ntue,c\r\n");
  EXPECT_EQ(done.outcomes[1].action, ImportAction::UPDATED);
  // A second import of the same calendar finds it there.
  done = ImportIntoSchedule(dir.File("yotei.dat"), identity, events, TestToday(), false);
  EXPECT_EQ(AddedLines(done), 0);
  EXPECT_EQ(dir.Read("yotei.dat"), "mon,a\r\n2026/12/25@11:00,b\r\ntue,c\r\n");
}

// Imports of another calendar's event under one UID, as it moves: each case the schedule after
// the first import as the user left it, and after the second.
TEST_F(ImportMerge, UpdatesUnderTheSameUid) {
  struct Case {
    const char* what;
    std::string second;                    // the calendar's event at the second import
    std::string userEdit;                  // the user's line in the place of the first import's ("" none)
    std::string after;                     // the schedule after the second import
    ImportAction action;
  };
  std::string first = Event("u1", "20261228T100000", "dentist");
  const Case cases[] = {
      {"moved", Event("u1", "20261229T093000", "dentist"), "",
       "mon,x\r\n2026/12/29@09:30,dentist\r\ntue,y\r\n", ImportAction::UPDATED},
      {"renamed", Event("u1", "20261228T100000", "dentist (Dr. K)"), "",
       "mon,x\r\n2026/12/28@10:00,dentist (Dr. K)\r\ntue,y\r\n", ImportAction::UPDATED},
      {"unchanged", first, "", "mon,x\r\n2026/12/28@10:00,dentist\r\ntue,y\r\n", ImportAction::ALREADY_THERE},
      {"moved after the user changed the line", Event("u1", "20261229T093000", "dentist"),
       "2026/12/28@10:00,dentist bring card",
       "mon,x\r\n2026/12/28@10:00,dentist bring card\r\ntue,y\r\n2026/12/29@09:30,dentist\r\n",
       ImportAction::UPDATED_KEPT_OLD},
      // The record names a line the schedule no longer holds, and that is never taken for another.
      {"unchanged after the user deleted the line", first, "deleted",
       "mon,x\r\ntue,y\r\n2026/12/28@10:00,dentist\r\n", ImportAction::ADDED},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string path = dir.File("yotei.dat");
    dir.Write("yotei.dat", "mon,x\r\n");
    ASSERT_EQ(ImportIntoSchedule(path, path, Read(Calendar(first)), TestToday(), false).result, RewriteResult::OK);
    dir.Write("yotei.dat", dir.Read("yotei.dat") + "tue,y\r\n");
    if (c.userEdit == "deleted") {
      dir.Write("yotei.dat", "mon,x\r\ntue,y\r\n");
    } else if (!c.userEdit.empty()) {
      dir.Write("yotei.dat", "mon,x\r\n" + c.userEdit + "\r\ntue,y\r\n");
    }
    ScheduleImport done = ImportIntoSchedule(path, path, Read(Calendar(c.second)), TestToday(), false);
    ASSERT_EQ(done.result, RewriteResult::OK) << c.what;
    EXPECT_EQ(dir.Read("yotei.dat"), c.after) << c.what;
    EXPECT_EQ(done.outcomes[0].action, c.action) << c.what;
    // A third import of the same finds everything there.
    done = ImportIntoSchedule(path, path, Read(Calendar(c.second)), TestToday(), false);
    EXPECT_EQ(done.outcomes[0].action, ImportAction::ALREADY_THERE) << c.what;
    EXPECT_EQ(dir.Read("yotei.dat"), c.after) << c.what;
  }
}

// A last line without its line end stays so while it is last, and gets one when a line follows it.
TEST_F(ImportMerge, ALastLineWithoutItsEndAroundAnUpdate) {
  struct Case {
    const char* what;
    std::string before;   // the schedule before the second import, "LINE" the first import's line
    std::string after;
  };
  const Case cases[] = {
      {"the moved line before it", "mon,x\r\nLINE\r\ntue,y", "mon,x\r\n2026/12/29@09:30,dentist\r\ntue,y"},
      {"the moved line is it", "mon,x\r\nLINE", "mon,x\r\n2026/12/29@09:30,dentist\r\n"},
      {"a new line after it", "LINE\r\ntue,y", "2026/12/29@09:30,dentist\r\ntue,y\r\n2026/12/30,new\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string path = dir.File("yotei.dat");
    ASSERT_EQ(ImportIntoSchedule(path, path, Read(Calendar(Event("u1", "20261228T100000", "dentist"))), TestToday(), false).result,
              RewriteResult::OK);
    std::string before = c.before;
    before.replace(before.find("LINE"), 4, "2026/12/28@10:00,dentist");
    dir.Write("yotei.dat", before);
    std::string second = Event("u1", "20261229T093000", "dentist");
    if (c.after.find(",new") != std::string::npos) second += Event("u2", "20261230", "new");
    ASSERT_EQ(ImportIntoSchedule(path, path, Read(Calendar(second)), TestToday(), false).result, RewriteResult::OK) << c.what;
    EXPECT_EQ(dir.Read("yotei.dat"), c.after) << c.what;
  }
}

// A rule brought in as dated lines, a month later moved by an hour: its coming lines are replaced,
// its past ones stay; an instance moved by its own event (same UID, RECURRENCE-ID) is no update
// of the rule.
TEST_F(ImportMerge, DatedLinesOfARuleUpdatedAndPastOnesKept) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  std::string rule = "BEGIN:VEVENT\r\nUID:r\r\nDTSTART:20261221T100000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:r\r\n"
                     "END:VEVENT\r\n";
  std::string moved = "BEGIN:VEVENT\r\nUID:r\r\nRECURRENCE-ID:20261228T100000\r\nDTSTART:20261228T150000\r\n"
                      "SUMMARY:r\r\nEND:VEVENT\r\n";
  ASSERT_EQ(ImportIntoSchedule(path, path, Read(Calendar(rule + moved)), TestToday(), false).result, RewriteResult::OK);
  EXPECT_EQ(dir.Read("yotei.dat"), "2026/12/21@10:00,r\r\n2027/01/04@10:00,r\r\n2026/12/28@15:00,r\r\n");
  // The program moves the instance's RECURRENCE-ID with the rule.
  std::string later = rule;
  later.replace(later.find("T100000"), 7, "T110000");
  moved.replace(moved.find("T100000"), 7, "T110000");
  IcsImport events;
  ASSERT_EQ(ReadIcsEvents(Calendar(later + moved), DatePlusDays(2026, 12, 22, 0), &events), ICS_READ);
  ScheduleImport done = ImportIntoSchedule(path, path, events, DatePlusDays(2026, 12, 22, 0), false);
  ASSERT_EQ(done.result, RewriteResult::OK);
  EXPECT_EQ(dir.Read("yotei.dat"), "2026/12/21@10:00,r\r\n2027/01/04@11:00,r\r\n2026/12/28@15:00,r\r\n");
  EXPECT_EQ(done.outcomes[0].action, ImportAction::UPDATED);
  EXPECT_EQ(done.outcomes[1].action, ImportAction::ALREADY_THERE);
}

TEST_F(ImportMerge, DryRunTellsAndChangesNothing) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  dir.Write("yotei.dat", "mon,x\r\n");
  ASSERT_EQ(ImportIntoSchedule(path, path, Read(Calendar(Event("u1", "20261228T100000", "a"))), TestToday(), false)
                .result, RewriteResult::OK);
  std::string before = dir.Read("yotei.dat");
  std::string record = dir.Read(IMPORT_RECORD_NAME);
  IcsImport events = Read(Calendar(Event("u1", "20261229T100000", "a") + Event("u2", "20261230", "b") +
                                   Event("u3", "20261230", "b")));
  ScheduleImport done = ImportIntoSchedule(path, path, events, TestToday(), true);
  ASSERT_EQ(done.result, RewriteResult::OK);
  ASSERT_EQ(done.outcomes.size(), 3u);
  EXPECT_EQ(done.outcomes[0].action, ImportAction::UPDATED);
  EXPECT_EQ(done.outcomes[0].removed, std::vector<std::string>{"2026/12/28@10:00,a"});
  EXPECT_EQ(done.outcomes[1].action, ImportAction::ADDED);
  EXPECT_EQ(done.outcomes[2].action, ImportAction::ALREADY_THERE);
  EXPECT_EQ(dir.Read("yotei.dat"), before);
  EXPECT_EQ(dir.Read(IMPORT_RECORD_NAME), record);
  EXPECT_FALSE(dir.HasFileStartingWith(SCHEDULE_TEMPORARY_PREFIX));
  // Nor is a missing schedule made.
  EXPECT_EQ(ImportIntoSchedule(dir.File("new.dat"), "/s", events, TestToday(), true).result, RewriteResult::OK);
  EXPECT_FALSE(dir.Exists("new.dat"));
}

// A cancelled event (STATUS:CANCELLED), or a cancelled instance of a rule, is no entry; one that
// came in before takes its lines out as a deletion does, but a line changed here since stays; an
// import of the same file again adds nothing back.
struct CancelledCase {
  const char* what;
  std::string first;      // the events of the first import ("" for none)
  std::string edit;       // a line of the schedule changed here after it ("old|new"), or ""
  std::string second;     // the events of the second import
  std::string wanted;     // the schedule after it
  ImportAction action;    // of the second import's last event
};

void PrintTo(const CancelledCase& c, std::ostream* out) { *out << c.what; }

class CancelledImport : public JapanTime, public testing::WithParamInterface<CancelledCase> {};

const std::string MEETING = "BEGIN:VEVENT\r\nUID:m\r\nDTSTART:20261230T100000\r\nSUMMARY:meeting\r\n";
const std::string RULE = "BEGIN:VEVENT\r\nUID:r\r\nDTSTART;VALUE=DATE:20261221\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n"
                         "SUMMARY:r\r\nEND:VEVENT\r\n";
const std::string INSTANCE = "BEGIN:VEVENT\r\nUID:r\r\nRECURRENCE-ID;VALUE=DATE:20261228\r\n"
                             "DTSTART;VALUE=DATE:20261229\r\nSUMMARY:r moved\r\n";
const std::string CANCELLED = "STATUS:CANCELLED\r\n";
const std::string END = "END:VEVENT\r\n";

TEST_P(CancelledImport, IsNoEntry) {
  const CancelledCase& c = GetParam();
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  dir.Write("yotei.dat", "");
  if (!c.first.empty()) {
    ASSERT_EQ(ImportIntoSchedule(path, path, Read(Calendar(c.first)), TestToday(), false).result, RewriteResult::OK);
  }
  if (!c.edit.empty()) {
    std::string text = dir.Read("yotei.dat");
    size_t bar = c.edit.find('|');
    size_t at = text.find(c.edit.substr(0, bar));
    ASSERT_NE(at, std::string::npos);
    dir.Write("yotei.dat", text.replace(at, bar, c.edit.substr(bar + 1)));
  }
  for (int again = 1; again <= 2; again++) {
    ScheduleImport done = ImportIntoSchedule(path, path, Read(Calendar(c.second)), TestToday(), false);
    ASSERT_EQ(done.result, RewriteResult::OK);
    EXPECT_EQ(dir.Read("yotei.dat"), c.wanted) << "import " << again;
    ASSERT_FALSE(done.outcomes.empty());
    if (again == 1) EXPECT_EQ(done.outcomes.back().action, c.action);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CancelledImport,
    testing::Values(
        CancelledCase{"a cancelled event", "", "", MEETING + CANCELLED + END, "", ImportAction::LEFT_OUT},
        CancelledCase{"an event cancelled after it came in", MEETING + END, "", MEETING + CANCELLED + END, "",
                      ImportAction::CANCELLED},
        CancelledCase{"a line changed here stays", MEETING + END, "meeting|meeting (mine)", MEETING + CANCELLED + END,
                      "2026/12/30@10:00,meeting (mine)\r\n", ImportAction::CANCELLED},
        CancelledCase{"a cancelled instance leaves its date out of the rule", "", "", RULE + INSTANCE + CANCELLED + END,
                      "2026/12/21,r\r\n2027/01/04,r\r\n", ImportAction::LEFT_OUT},
        CancelledCase{"an instance cancelled after it came in", RULE + INSTANCE + END, "", RULE + INSTANCE + CANCELLED + END,
                      "2026/12/21,r\r\n2027/01/04,r\r\n", ImportAction::CANCELLED}),
    CaseName());

// An event without a UID (as a calendar that keeps none gives the export back) that is the same
// entry as a line is that line; what the line holds beyond what an event brings back is aside.
struct SameEntryCase {
  const char* what;
  const char* line;    // the schedule's, UTF-8
  const char* event;   // the event's one line, UTF-8
  bool withUid;        // the event has a UID of another calendar's
  bool same;
};

void PrintTo(const SameEntryCase& c, std::ostream* os) { *os << c.what << ": " << c.line << " / " << c.event; }

const SameEntryCase SAME_ENTRY_CASES[] = {
    {"the mark aside", "#2027/01/05@10:00,会議", "2027/01/05@10:00,会議", false, true},
    {"a mark the line lacks", "mon,a", "#mon,a", false, true},
    {"the text cut at the form's 64 bytes",
     "2027/01/05,一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五",
     "2027/01/05,一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二", false, true},
    {"a weekday name in capitals", "MON@09:00,a", "mon@09:00,a", false, true},
    {"month 13 of a full date, back as every month", "2027/13/01,x", "2027/**/01,x", false, true},
    {"another start", "2027/01/05@10:00,a", "2027/01/05@11:00,a", false, false},
    {"another day", "2027/01/05,a", "2027/01/06,a", false, false},
    {"another text", "mon,a", "mon,b", false, false},
    {"a text that is longer", "mon,abc", "mon,abcd", false, false},
    {"a text cut short of the form's length", "mon,abcd", "mon,abc", false, false},
    {"another calendar's event with a UID", "#2027/01/05@10:00,会議", "2027/01/05@10:00,会議", true, false},
};

class SameEntry : public ImportMerge, public ::testing::WithParamInterface<SameEntryCase> {};

TEST_P(SameEntry, WithoutUidIsTheLine) {
  const SameEntryCase& c = GetParam();
  TempDir dir;
  std::string schedule = Utf8ToSjis(std::string("tue,before\r\n") + c.line + "\r\n");
  dir.Write("yotei.dat", schedule);
  IcsImport events = EventsOf({Utf8ToSjis(std::string(c.event) + "\n")});
  if (c.withUid) events.events[0].uid = "other-calendar-1";
  ScheduleImport done = ImportIntoSchedule(dir.File("yotei.dat"), "/s", events, TestToday(), false);
  ASSERT_EQ(done.result, RewriteResult::OK);
  ASSERT_EQ(done.outcomes.size(), 1u);
  EXPECT_EQ(done.outcomes[0].action, c.same ? ImportAction::ALREADY_THERE : ImportAction::ADDED);
  EXPECT_EQ(dir.Read("yotei.dat"), c.same ? schedule : schedule + Utf8ToSjis(std::string(c.event) + "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Lines, SameEntry, ::testing::ValuesIn(SAME_ENTRY_CASES), CaseName());

}  // namespace
