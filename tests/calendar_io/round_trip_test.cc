// Every form the editor writes, exported and imported back, gives the same line.
#include <gtest/gtest.h>

#include "calendar_files.h"
#include "calendar_io/ics_export.h"
#include "calendar_io/ics_import.h"

namespace {

// Sends schedule lines through ExportSchedule and reads the calendar text back with ReadIcsEvents
// and ImportedLines, so that a loss on either side shows as a changed line. The other tests look
// at the export alone: which lines it leaves out, which UIDs it gives, and how it breaks its text
// into lines. The date comes from TestToday() throughout.
class RoundTrip : public JapanTime {};

TEST_F(RoundTrip, EveryFormComesBackAsTheSameLine) {
  std::vector<std::string> lines = SjisLines({
      "2026/12/24,終業式",
      "1997/03/05@10:00,会議",
      "2027/01/15@08:00,  先頭に空白",
      "**/05,   三つの空白",
      "#2027/01/01@00:00-23:59,元日, 一日中",
      "12/25,クリスマス",
      "02/29@08:00,閏日",
      "12/31@23:00-23:59,年越し",
      "**/25,給料日",
      "**/31@09:00,月末",
      "**/01@09:00-10:00,月初め",
      "mon,燃えるごみ",
      "#sun@07:00,朝市",
      "fri@18:00-20:00,練習; 体育館\\2階",
      "sat,",
      "wed,一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二",
  });
  IcsExport exported = ExportSchedule(lines, "/home/user/yotei.dat", TestToday(), 1797811200);
  EXPECT_EQ(exported.leftOut, 0);
  IcsImport imported;
  ASSERT_EQ(ReadIcsEvents(exported.calendar, TestToday(), &imported), ICS_READ);
  EXPECT_EQ(Utf8Lines(ImportedLines(imported)), Utf8Lines(lines));
  // The message is evaluated only when the expectation fails, so notes[0] is not read from an
  // empty list.
  EXPECT_TRUE(imported.notes.empty()) << imported.notes[0];
}

TEST_F(RoundTrip, LinesOfNoFormAreLeftOutAndCounted) {
  std::vector<std::string> lines = SjisLines({
      "2026/**/15,every month of a year, on no day", "abc,no weekday", "22:00,no month", "1997/03/05", "2026/02/30,no such day", "04/31,never",
      "9:05,short time", "mon@25:00,no such hour", "", "3001/01/01,past what iCalendar writers hold",
      "3000/12/31,the last day they hold", "2026/12/24,kept",
  });
  IcsExport exported = ExportSchedule(lines, "/s", TestToday(), 0);
  // Twelve lines less the two kept; the dayless ones are counted in this number too.
  EXPECT_EQ(exported.leftOut, 10);
  // Of a form, but on no day: the weekday, the "**", month 1997 and the two days past a month's end.
  EXPECT_EQ(exported.dayless, 5);
  IcsImport imported;
  ASSERT_EQ(ReadIcsEvents(exported.calendar, TestToday(), &imported), ICS_READ);
  EXPECT_EQ(Utf8Lines(ImportedLines(imported)),
            (std::vector<std::string>{"3000/12/31,the last day they hold\n", "2026/12/24,kept\n"}));
}

// The UID of a line: the same in a second export, different for an equal line and another file.
TEST_F(RoundTrip, UidsStayForTheSameLineOfTheSameFile) {
  auto uids = [](const std::vector<std::string>& lines, const char* file) {
    std::string calendar = ExportSchedule(lines, file, TestToday(), 0).calendar;
    std::vector<std::string> found;
    for (size_t at = calendar.find("\r\nUID:"); at != std::string::npos; at = calendar.find("\r\nUID:", at + 1)) {
      // The marker with its CRLF is 6 bytes, so the value runs from at + 6 up to the next CRLF.
      found.push_back(calendar.substr(at + 6, calendar.find("\r\n", at + 6) - at - 6));
    }
    return found;
  };
  std::vector<std::string> lines = SjisLines({"mon,a", "tue,b", "mon,a"});
  std::vector<std::string> first = uids(lines, "/home/user/yotei.dat");
  ASSERT_EQ(first.size(), 3u);
  EXPECT_NE(first[0], first[2]);
  EXPECT_NE(first[0], first[1]);
  EXPECT_EQ(uids(lines, "/home/user/yotei.dat"), first);
  // A line added in front changes no other line's UID.
  std::vector<std::string> more = SjisLines({"thu,new", "mon,a", "tue,b", "mon,a"});
  std::vector<std::string> after = uids(more, "/home/user/yotei.dat");
  // Skips the UID of the new line; UIDs made from a line's position would all have shifted by one
  // here.
  EXPECT_EQ(std::vector<std::string>(after.begin() + 1, after.end()), first);
  EXPECT_NE(uids(lines, "/home/user/other.dat")[0], first[0]);
}

TEST_F(RoundTrip, CalendarIsCrLfAndFoldedAt75Octets) {
  // The 32 characters take 3 bytes each in UTF-8, 96 in all, so this text cannot fit in one line
  // of 75.
  std::string calendar = ExportSchedule(SjisLines({"mon,一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二"}),
                                        "/s", TestToday(), 0).calendar;
  size_t start = 0;
  int folded = 0;
  while (start < calendar.size()) {
    size_t end = calendar.find("\r\n", start);
    // Must end the test: npos + 2 wraps round to 1, and the loop would start over without end.
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - start, 75u);
    EXPECT_EQ(calendar.substr(start, end - start).find('\n'), std::string::npos);
    // A leading space marks the continuation of a folded line.
    if (calendar[start] == ' ') folded++;
    start = end + 2;
  }
  // Without a fold the length check would have proved nothing about long text.
  EXPECT_GT(folded, 0);
}

}  // namespace
