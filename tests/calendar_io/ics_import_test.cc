// Import of an iCalendar file shaped like a web calendar's export, and the addition to the
// schedule file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../temp_dir.h"
#include "calendar_files.h"
#include "calendar_io/ics_import.h"
#include "system/file_lock.h"
#include "planedt/rewrite_lock.h"
#include "planedt/temp_rewrite.h"

namespace {

class IcsImportTest : public JapanTime {};

std::string Fixture(const char* name) {
  std::ifstream in(std::string("calendar_io/") + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.find(prefix) != std::string::npos) found.push_back(line);
  }
  return found;
}

TEST_F(IcsImportTest, WebCalendarExport) {
  std::string ics = Fixture("web_calendar.ics");
  ASSERT_FALSE(ics.empty());
  IcsImport imported;
  ASSERT_EQ(ReadIcsEvents(ics, TestToday(), &imported), ICS_READ);
  std::vector<std::string> lines = Utf8Lines(imported.lines);
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (line.find("読書会") == std::string::npos) kept.push_back(line);
  }
  EXPECT_EQ(kept, (std::vector<std::string>{
                      "2026/12/22@14:00-15:30,打ち合わせ, 第2会議室\n",   // a zone's time, an escaped comma
                      "2026/12/29,仕事納め\n",                            // all day
                      "2027/01/02,帰省\n", "2027/01/03,帰省\n", "2027/01/04,帰省\n",   // three days
                      "2026/12/23@09:00-10:00,NY call\n",                 // New York's evening is Tokyo's morning
                      "2026/12/24@12:00-13:00,Lunch (UTC)\n",
                      "#mon@09:00-09:30,朝会\n", "#wed@09:00-09:30,朝会\n", "#fri@09:00-09:30,朝会\n",
                      "**/10,家賃\n",
                      "07/05,誕生日\n",
                      // until a date, with one date taken out
                      "2026/12/22,ピアノ\n", "2026/12/29,ピアノ\n", "2027/01/12,ピアノ\n", "2027/01/19,ピアノ\n",
                      "2027/01/26,ピアノ\n",
                      // a folded summary, cut after whole characters at 64 bytes
                      "#2026/12/26@10:00-12:00,年末の大掃除と書類の整理、東京本社第三会議室にて各部署の担当者が\n",
                      "2026/12/27,一行目 二行目\n",
                  }));
  // Every other Thursday, from today up to one year ahead.
  std::vector<std::string> club = Starting(lines, "読書会");
  ASSERT_EQ(club.size(), 26u);
  EXPECT_EQ(club.front(), "2026/12/31@19:00-21:00,読書会\n");
  EXPECT_EQ(club[1], "2027/01/14@19:00-21:00,読書会\n");
  EXPECT_EQ(club.back(), "2027/12/16@19:00-21:00,読書会\n");
  ASSERT_EQ(imported.notes.size(), 2u);
  EXPECT_NE(imported.notes[0].find("読書会"), std::string::npos);
  EXPECT_NE(imported.notes[0].find("26 dated entries"), std::string::npos);
  EXPECT_NE(imported.notes[1].find("ピアノ"), std::string::npos);
}

TEST_F(IcsImportTest, RulesTheFormsCannotHoldGiveTheirDates) {
  const char* ics =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:t\r\n"
      // the second Monday of each month
      "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20261214\r\nRRULE:FREQ=MONTHLY;BYDAY=2MO\r\nSUMMARY:a\r\nEND:VEVENT\r\n"
      // three times only
      "BEGIN:VEVENT\r\nUID:b\r\nDTSTART:20261221T080000\r\nRRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:b\r\nEND:VEVENT\r\n"
      // the last day of each month, by set position
      "BEGIN:VEVENT\r\nUID:c\r\nDTSTART;VALUE=DATE:20261231\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1\r\n"
      "SUMMARY:c\r\nEND:VEVENT\r\n"
      // weekly with one instance moved to another day by a second event
      "BEGIN:VEVENT\r\nUID:d\r\nDTSTART:20261222T100000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:d\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:d\r\nRECURRENCE-ID:20261229T100000\r\nDTSTART:20261230T110000\r\nSUMMARY:d\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n";
  IcsImport imported;
  ASSERT_EQ(ReadIcsEvents(ics, TestToday(), &imported), ICS_READ);
  std::vector<std::string> lines = Utf8Lines(imported.lines);
  std::vector<std::string> a = Starting(lines, ",a\n");
  ASSERT_EQ(a.size(), 12u);   // the one of 14 December is before today
  EXPECT_EQ(a[0], "2027/01/11,a\n");
  EXPECT_EQ(a[1], "2027/02/08,a\n");
  EXPECT_EQ(Starting(lines, ",b\n"), (std::vector<std::string>{"2026/12/21@08:00,b\n", "2026/12/22@08:00,b\n",
                                                                 "2026/12/23@08:00,b\n"}));
  std::vector<std::string> c = Starting(lines, ",c\n");
  ASSERT_EQ(c.size(), 12u);
  EXPECT_EQ(c[0], "2026/12/31,c\n");
  EXPECT_EQ(c[2], "2027/02/28,c\n");
  EXPECT_EQ(Starting(lines, ",d\n"), (std::vector<std::string>{"2026/12/22@10:00,d\n", "2027/01/05@10:00,d\n",
                                                                 "2026/12/30@11:00,d\n"}));
  EXPECT_EQ(imported.notes.size(), 4u);
}

TEST_F(IcsImportTest, EveryDayIsEveryWeekdayAndRulesWithinADayAreLeftOut) {
  const char* ics =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:t\r\n"
      "BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260101T063000\r\nRRULE:FREQ=DAILY\r\nSUMMARY:a\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:20260105\r\nRRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR\r\nSUMMARY:b\r\n"
      "END:VEVENT\r\n"
      // a year of every second from 1900 on would be 31 million dates
      "BEGIN:VEVENT\r\nUID:c\r\nDTSTART:19000101T000000\r\nRRULE:FREQ=SECONDLY\r\nSUMMARY:c\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:d\r\nDTSTART:20261221T000000\r\nRRULE:FREQ=DAILY;BYHOUR=9,12;COUNT=4\r\nSUMMARY:d\r\n"
      "END:VEVENT\r\n"
      "END:VCALENDAR\r\n";
  IcsImport imported;
  ASSERT_EQ(ReadIcsEvents(ics, TestToday(), &imported), ICS_READ);
  EXPECT_EQ(Utf8Lines(imported.lines),
            (std::vector<std::string>{"sun@06:30,a\n", "mon@06:30,a\n", "tue@06:30,a\n", "wed@06:30,a\n", "thu@06:30,a\n",
                                      "fri@06:30,a\n", "sat@06:30,a\n", "mon,b\n", "tue,b\n", "wed,b\n", "thu,b\n", "fri,b\n"}));
  ASSERT_EQ(imported.notes.size(), 2u);
  EXPECT_NE(imported.notes[0].find("\"c\": it repeats within a day"), std::string::npos);
  EXPECT_NE(imported.notes[1].find("\"d\": it repeats within a day"), std::string::npos);
}

TEST_F(IcsImportTest, WhatIsNoICalendarIsRefused) {
  for (const char* text : {"", "hello\r\nworld\r\n", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nEND:VCARD\r\n",
                           "2026/12/24,entry\r\n"}) {
    IcsImport imported;
    EXPECT_EQ(ReadIcsEvents(text, TestToday(), &imported), ICS_NOT_ICALENDAR) << text;
    EXPECT_TRUE(imported.lines.empty());
  }
}

TEST_F(IcsImportTest, EventWithoutStartIsLeftOutAndTold) {
  IcsImport imported;
  // The note names it by its text as the schedule would get it, so no command reaches the terminal.
  ASSERT_EQ(ReadIcsEvents("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\nSUMMARY:no start\x1b[2J\r\nEND:VEVENT\r\n"
                          "END:VCALENDAR\r\n",
                          TestToday(), &imported),
            ICS_READ);
  EXPECT_TRUE(imported.lines.empty());
  ASSERT_EQ(imported.notes.size(), 1u);
  EXPECT_NE(imported.notes[0].find("\"no start [2J\""), std::string::npos) << imported.notes[0];
}

TEST(AddScheduleLines, AddsOnlyNewLinesAtTheEndInOneRewrite) {
  TempDir dir;
  dir.Write("yotei.dat", "mon,a\r\ntue,b");   // the last line without its line end
  int added = -1;
  ASSERT_EQ(AddScheduleLines(dir.File("yotei.dat"), {"tue,b\n", "wed,c\n", "mon,a\n", "wed,c\n", "thu,d\n"}, &added),
            RewriteResult::OK);
  EXPECT_EQ(added, 2);
  EXPECT_EQ(dir.Read("yotei.dat"), "mon,a\r\ntue,b\r\nwed,c\r\nthu,d\r\n");
  // No temporary file is left beside it.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(SCHEDULE_TEMPORARY_PREFIX)) << entry.path();
  }
}

TEST(AddScheduleLines, NothingNewLeavesTheFileAlone) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  WriteBytes(path, "mon,a\r\n");
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  auto before = std::filesystem::last_write_time(path);
  int added = -1;
  ASSERT_EQ(AddScheduleLines(path, {"mon,a\n"}, &added), RewriteResult::OK);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(std::filesystem::last_write_time(path), before);
}

TEST(AddScheduleLines, WhileAnEditorHoldsTheLockNothingIsAdded) {
  TempDir dir;
  dir.Write("yotei.dat", "mon,a\r\n");
  FileLock editor;
  ASSERT_EQ(BeginScheduleRewrite(dir.File("yotei.dat"), editor), RewriteResult::OK);
  int added = -1;
  EXPECT_EQ(AddScheduleLines(dir.File("yotei.dat"), {"tue,b\n"}, &added), RewriteResult::BUSY);
  EXPECT_EQ(dir.Read("yotei.dat"), "mon,a\r\n");
  ReleaseFileLock(editor);
  EXPECT_EQ(AddScheduleLines(dir.File("yotei.dat"), {"tue,b\n"}, &added), RewriteResult::OK);
  EXPECT_EQ(dir.Read("yotei.dat"), "mon,a\r\ntue,b\r\n");
}

TEST(AddScheduleLines, MissingScheduleIsMadeAndAnUnreadableOneLeftAlone) {
  TempDir dir;
  std::string path = dir.File("new.dat");
  int added = -1;
  ASSERT_EQ(AddScheduleLines(path, {"mon,a\n"}, &added), RewriteResult::OK);
  EXPECT_EQ(ReadBytes(path), "mon,a\r\n");
  std::filesystem::create_directory(dir.File("dir.dat"));
  EXPECT_EQ(AddScheduleLines(dir.File("dir.dat"), {"mon,a\n"}, &added), RewriteResult::NOT_READ);
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("dir.dat")));
}

}  // namespace
