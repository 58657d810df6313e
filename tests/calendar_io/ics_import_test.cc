// Import of an iCalendar file shaped like a web calendar's export, and the addition to the
// schedule file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "calendar_files.h"
#include "calendar_io/ics_import.h"

namespace {

// Feeds iCalendar text to ReadIcsEvents and checks the schedule lines and notes that come back.
// The text comes from a sample file or is built in place, today is passed in as Sunday, 20
// December 2026, and the time zone is Japan's, so the expected dates and hours do not depend on
// the machine or the day of the run. ImportedLines joins the lines of the events in event order
// and Utf8Lines turns them from Shift-JIS into the UTF-8 of the expectations. Rules that a
// repeating line can hold are expected as weekday or month lines, others as dated lines up to a
// year ahead with a note that says why.
class IcsImportTest : public JapanTime {};

// The path is relative, so the tests must run in the directory that holds calendar_io. A file that
// cannot be opened gives an empty string, not an error, and the caller has to check for that.
// Binary mode keeps the bytes as they are stored, line ends included.
std::string Fixture(const char* name) {
  std::ifstream in(std::string("calendar_io/") + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Despite its name it finds the prefix anywhere in a line, and the tests rely on that: ",a\n"
// picks the lines whose whole entry text is "a", since the line end is part of the match. The
// order of the lines is kept.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.find(prefix) != std::string::npos) found.push_back(line);
  }
  return found;
}

TEST_F(IcsImportTest, WebCalendarExport) {
  std::string ics = Fixture("web_calendar.ics");
  // Tells a missing sample file, or a wrong working directory, apart from a failure of the import
  // itself.
  ASSERT_FALSE(ics.empty());
  IcsImport imported;
  ASSERT_EQ(ReadIcsEvents(ics, TestToday(), &imported), ICS_READ);
  std::vector<std::string> lines = Utf8Lines(ImportedLines(imported));
  // The reading club alone makes 26 dated lines, so it is set aside and checked by its count and
  // ends below. What remains is compared whole, which also fixes its order.
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (line.find("読書会") == std::string::npos) kept.push_back(line);
  }
  // Two values worth working out: the piano lesson runs weekly from 22 December to 26 January, and
  // the gap at 5 January is the date taken out. The cut summary holds 32 characters of two
  // Shift-JIS bytes, which is exactly the limit of 64.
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
  // From 31 December 2026, 25 steps of 14 days are 350 days and end on 16 December 2027. The next
  // date, 30 December, lies more than a year after today, so the count is 26.
  ASSERT_EQ(club.size(), 26u);
  EXPECT_EQ(club.front(), "2026/12/31@19:00-21:00,読書会\n");
  EXPECT_EQ(club[1], "2027/01/14@19:00-21:00,読書会\n");
  EXPECT_EQ(club.back(), "2027/12/16@19:00-21:00,読書会\n");
  // Only the two rules written out as dates are told. The three days of one all-day event are
  // dated lines too, but they lose no repetition and get no note.
  ASSERT_EQ(imported.notes.size(), 2u);
  EXPECT_NE(imported.notes[0].find("読書会"), std::string::npos);
  EXPECT_NE(imported.notes[0].find("26 dated entries"), std::string::npos);
  EXPECT_NE(imported.notes[1].find("ピアノ"), std::string::npos);
}

// These rules are valid iCalendar, but a weekday or day-of-month line would show days they do not
// fall on, so dated lines are expected in place of a repeating one.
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
  std::vector<std::string> lines = Utf8Lines(ImportedLines(imported));
  std::vector<std::string> a = Starting(lines, ",a\n");
  // The second Mondays from 11 January to 13 December 2027 make twelve.
  ASSERT_EQ(a.size(), 12u);   // the one of 14 December is before today
  EXPECT_EQ(a[0], "2027/01/11,a\n");
  EXPECT_EQ(a[1], "2027/02/08,a\n");
  EXPECT_EQ(Starting(lines, ",b\n"), (std::vector<std::string>{"2026/12/21@08:00,b\n", "2026/12/22@08:00,b\n",
                                                                 "2026/12/23@08:00,b\n"}));
  std::vector<std::string> c = Starting(lines, ",c\n");
  // Month ends from 31 December 2026 to 30 November 2027 make twelve; 31 December 2027 is past the
  // year looked at. BYSETPOS=-1 takes the last of the listed days that the month has, so the third
  // date is 28 February.
  ASSERT_EQ(c.size(), 12u);
  EXPECT_EQ(c[0], "2026/12/31,c\n");
  EXPECT_EQ(c[2], "2027/02/28,c\n");
  // The rule gives 22 and 29 December and 5 January. The second event's RECURRENCE-ID names the
  // one of the 29th, which must vanish from the rule's dates, or the entry would show on both the
  // old and the new day. The moved one comes last because its event stands later in the file.
  EXPECT_EQ(Starting(lines, ",d\n"), (std::vector<std::string>{"2026/12/22@10:00,d\n", "2027/01/05@10:00,d\n",
                                                                 "2026/12/30@11:00,d\n"}));
  // Four of the five events have a rule; the fifth, the moved instance, adds no note.
  EXPECT_EQ(imported.notes.size(), 4u);
}

// A daily rule needs no dated lines, since seven weekday lines hold it without an end. A rule with
// more than one time in a day is dropped whole, even where its COUNT would keep it as short as
// four dates.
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
  // The full list shows that only the first two events give lines. Both started before today, so
  // their repeating lines show no day too early, and neither needs a note.
  EXPECT_EQ(Utf8Lines(ImportedLines(imported)),
            (std::vector<std::string>{"sun@06:30,a\n", "mon@06:30,a\n", "tue@06:30,a\n", "wed@06:30,a\n", "thu@06:30,a\n",
                                      "fri@06:30,a\n", "sat@06:30,a\n", "mon,b\n", "tue,b\n", "wed,b\n", "thu,b\n", "fri,b\n"}));
  // The notes follow the order of the events in the file, so they can be checked by index.
  ASSERT_EQ(imported.notes.size(), 2u);
  EXPECT_NE(imported.notes[0].find("\"c\": it repeats within a day"), std::string::npos);
  EXPECT_NE(imported.notes[1].find("\"d\": it repeats within a day"), std::string::npos);
}

// A text value keeps its blanks; libical's parser drops those in front, which come back here.
TEST_F(IcsImportTest, BlanksInFrontOfASummaryAreKept) {
  const char* ics =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:t\r\n"
      "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20270105\r\nSUMMARY:  two blanks\r\nEND:VEVENT\r\n"
      // a quoted parameter with a colon in it, a tab (blanked as the text's controls are)
      "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:20270106\r\nSUMMARY;ALTREP=\"cid:x\":\t tab\r\nEND:VEVENT\r\n"
      // folded just after the colon: the blank that folds goes, the one after it stays
      "BEGIN:VEVENT\r\nUID:c\r\nDTSTART;VALUE=DATE:20270107\r\nSUMMARY:\r\n  folded\r\nEND:VEVENT\r\n"
      // the blanks of an alarm's SUMMARY are not the event's
      "BEGIN:VEVENT\r\nUID:d\r\nDTSTART;VALUE=DATE:20270108\r\nBEGIN:VALARM\r\nACTION:EMAIL\r\n"
      "SUMMARY:   alarm\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\nSUMMARY:none\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n";
  IcsImport imported;
  ASSERT_EQ(ReadIcsEvents(ics, TestToday(), &imported), ICS_READ);
  // In the second line the blank and the tab after the colon both count, which gives two blanks.
  // In the last, the alarm's SUMMARY stands before the event's own, so taking the first SUMMARY
  // found inside the event would bring in three blanks.
  EXPECT_EQ(Utf8Lines(ImportedLines(imported)),
            (std::vector<std::string>{"2027/01/05,  two blanks\n", "2027/01/06,  tab\n", "2027/01/07, folded\n",
                                      "2027/01/08,none\n"}));
}

// The vCard has the same BEGIN and END syntax and is still refused, so it takes a VCALENDAR to be
// accepted. The last text is a line in the schedule's own form.
TEST_F(IcsImportTest, WhatIsNoICalendarIsRefused) {
  for (const char* text : {"", "hello\r\nworld\r\n", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nEND:VCARD\r\n",
                           "2026/12/24,entry\r\n"}) {
    IcsImport imported;
    EXPECT_EQ(ReadIcsEvents(text, TestToday(), &imported), ICS_NOT_ICALENDAR) << text;
    // A refusal leaves no events behind in the result.
    EXPECT_TRUE(imported.events.empty());
  }
}

// One unusable event does not make the file unreadable: the result is still ICS_READ, and the loss
// is told by the event's form and a note.
TEST_F(IcsImportTest, EventWithoutStartIsLeftOutAndTold) {
  IcsImport imported;
  // The note names it by its text as the schedule would get it, so no command reaches the terminal.
  ASSERT_EQ(ReadIcsEvents("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\nSUMMARY:no start\x1b[2J\r\nEND:VEVENT\r\n"
                          "END:VCALENDAR\r\n",
                          TestToday(), &imported),
            ICS_READ);
  EXPECT_TRUE(ImportedLines(imported).empty());
  // The event stays in the list with no lines, so a caller that counts events must look at the
  // form to know what was added.
  ASSERT_EQ(imported.events.size(), 1u);
  EXPECT_EQ(imported.events[0].form, EventForm::LEFT_OUT);
  ASSERT_EQ(imported.notes.size(), 1u);
  EXPECT_NE(imported.notes[0].find("\"no start [2J\""), std::string::npos) << imported.notes[0];
}

}  // namespace

namespace {

// The hours expected below are Japan's: 14:00 in Zurich in winter is 13:00 UTC and so 22:00 here.
class IcsRealFiles : public JapanTime {};

// The properties must end with their own CRLF, because END:VEVENT is put straight after them.
std::string Vevent(const std::string& props) { return "BEGIN:VEVENT\r\n" + props + "END:VEVENT\r\n"; }
// Results can be joined to make a file of several calendars. The cases of a file cut off write
// their header by hand, since this would close the calendar.
std::string Vcalendar(const std::string& body) { return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:t\r\n" + body + "END:VCALENDAR\r\n"; }

// Looks for a part of a note, at any position in the list, so a case need not spell out the whole
// message. With no notes the answer is false.
bool AnyContains(const std::vector<std::string>& notes, const std::string& part) {
  for (const std::string& note : notes) {
    if (note.find(part) != std::string::npos) return true;
  }
  return false;
}

// Files as calendar programs write them, each with the lines the schedule gets (all of them, or
// some and their count) and what standard error is told.
TEST_F(IcsRealFiles, EventsComeOverWhole) {
  struct Case {
    const char* what;
    std::string ics;
    // Counts come from the year looked at. Fridays from 25 December 2026 to 17 December 2027 are
    // 52, and from 5 February on they are 46. The weekly event of two days gives 52 times two
    // lines, 104. The moved instance in the second calendar leaves 51 of 52 Tuesdays, and with its
    // new date and the other calendar's one repeating line that makes 53.
    size_t count;                        // the lines made
    // A timed event over several days gives its start on the first day, no time on days between,
    // and 00:00 to its end on the last; an end at midnight adds no line for that day. An end on
    // the next day before the start's hour stays on one line, as 22:00-01:00.
    std::vector<std::string> lines;      // all of them when as many as count, else some
    std::vector<std::string> notes;      // parts of notes told; none when empty
  };
  const Case cases[] = {
      {"several calendars in one file",
       Vcalendar(Vevent("UID:a\r\nDTSTART;VALUE=DATE:20261224\r\nSUMMARY:first\r\n")) +
           Vcalendar(Vevent("UID:b\r\nDTSTART;VALUE=DATE:20261225\r\nSUMMARY:second\r\n") +
                     Vevent("UID:c\r\nDTSTART;VALUE=DATE:20261226\r\nSUMMARY:third\r\n")),
       3, {"2026/12/24,first\n", "2026/12/25,second\n", "2026/12/26,third\n"}, {}},
      {"a weekly rule in a zone with summer time, from one without",
       Vcalendar(Vevent("UID:z\r\nDTSTART;TZID=Europe/Zurich:20261225T140000\r\nDTEND;TZID=Europe/Zurich:20261225T150000\r\n"
                        "RRULE:FREQ=WEEKLY\r\nSUMMARY:zurich\r\n")),
       52, {"2026/12/25@22:00-23:00,zurich\n", "2027/03/26@22:00-23:00,zurich\n", "2027/04/02@21:00-22:00,zurich\n",
            "2027/12/17@22:00-23:00,zurich\n"},
       {"\"zurich\": its local time changes over the year (summer time in its zone); 52 dated entries"}},
      {"a weekly rule in a zone whose offset to here stays",
       Vcalendar(Vevent("UID:t\r\nDTSTART;TZID=Asia/Seoul:20261225T140000\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:seoul\r\n")),
       1, {"fri@14:00,seoul\n"}, {}},
      {"a weekly rule that starts in February",
       Vcalendar(Vevent("UID:w\r\nDTSTART:20270205T100000\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:later\r\n")),
       46, {"2027/02/05@10:00,later\n", "2027/12/17@10:00,later\n"},
       {"\"later\": it starts on 2027/02/05, and a repeating line would show it before that"}},
      {"a weekly rule that starts tomorrow",
       Vcalendar(Vevent("UID:w\r\nDTSTART;VALUE=DATE:20261221\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:tomorrow\r\n")),
       1, {"mon,tomorrow\n"}, {}},
      {"a monthly rule that starts in March",
       Vcalendar(Vevent("UID:m\r\nDTSTART;VALUE=DATE:20270310\r\nRRULE:FREQ=MONTHLY\r\nSUMMARY:m\r\n")),
       10, {"2027/03/10,m\n", "2027/12/10,m\n"}, {"it starts on 2027/03/10"}},
      {"an instance moved by an event before its rule's",
       Vcalendar(Vevent("UID:d\r\nRECURRENCE-ID:20261229T100000\r\nDTSTART:20261230T110000\r\nSUMMARY:d\r\n") +
                 Vevent("UID:d\r\nDTSTART:20261222T100000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:d\r\n")),
       3, {"2026/12/30@11:00,d\n", "2026/12/22@10:00,d\n", "2027/01/05@10:00,d\n"}, {"\"d\": its repetition has no form"}},
      {"a weekly rule whose instance another event moves, in the second calendar of two",
       Vcalendar(Vevent("UID:d\r\nDTSTART:20261222T100000\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:other calendar\r\n")) +
           Vcalendar(Vevent("UID:d\r\nDTSTART:20261222T100000\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:d\r\n") +
                     Vevent("UID:d\r\nRECURRENCE-ID:20261229T100000\r\nDTSTART:20261230T110000\r\nSUMMARY:d\r\n")),
       53, {"tue@10:00,other calendar\n", "2026/12/22@10:00,d\n", "2027/01/05@10:00,d\n", "2026/12/30@11:00,d\n"},
       {"\"d\": its repetition has no form in the schedule; 51 dated entries"}},
      {"a timed event over several days",
       Vcalendar(Vevent("UID:s\r\nDTSTART:20261230T100000\r\nDTEND:20270102T120000\r\nSUMMARY:trip\r\n")),
       4, {"2026/12/30@10:00,trip\n", "2026/12/31,trip\n", "2027/01/01,trip\n", "2027/01/02@00:00-12:00,trip\n"}, {}},
      {"a timed event that ends at midnight two days on",
       Vcalendar(Vevent("UID:s\r\nDTSTART:20261230T100000\r\nDTEND:20270101T000000\r\nSUMMARY:two\r\n")),
       2, {"2026/12/30@10:00,two\n", "2026/12/31,two\n"}, {}},
      {"an end past midnight",
       Vcalendar(Vevent("UID:n\r\nDTSTART:20261224T220000\r\nDTEND:20261225T010000\r\nSUMMARY:night\r\n") +
                 Vevent("UID:r\r\nDTSTART:20261224T220000\r\nDTEND:20261225T010000\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:shift\r\n")),
       2, {"2026/12/24@22:00-01:00,night\n", "thu@22:00-01:00,shift\n"}, {}},
      {"a weekly rule of events past the next day's start",
       Vcalendar(Vevent("UID:l\r\nDTSTART:20261224T100000\r\nDTEND:20261225T120000\r\nRRULE:FREQ=WEEKLY\r\n"
                        "SUMMARY:long\r\n")),
       104, {"2026/12/24@10:00,long\n", "2026/12/25@00:00-12:00,long\n", "2026/12/31@10:00,long\n",
           "2027/01/01@00:00-12:00,long\n"},
       {"no repeating line can hold"}},
      {"an end before its start",
       Vcalendar(Vevent("UID:e\r\nDTSTART:20261224T100000\r\nDTEND:20261224T090000\r\nSUMMARY:odd\r\n")),
       1, {"2026/12/24@10:00,odd\n"}, {"\"odd\": its end lies before its start"}},
      {"a file cut off inside an event",
       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + Vevent("UID:1\r\nDTSTART;VALUE=DATE:20261224\r\nSUMMARY:whole\r\n") +
           "BEGIN:VEVENT\r\nUID:2\r\nDTSTART;VALUE=DATE:20261225\r\nSUMMARY:cut\r\n",
       1, {"2026/12/24,whole\n"}, {"the file ends at its line 11 inside a VCALENDAR", "\"cut\": the file ends inside it; left out"}},
      {"a file cut off between events",
       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + Vevent("UID:1\r\nDTSTART;VALUE=DATE:20261224\r\nSUMMARY:whole\r\n"),
       1, {"2026/12/24,whole\n"}, {"the file ends at its line 7 inside a VCALENDAR"}},
      {"a zone without its VTIMEZONE, from the system's zone database",
       Vcalendar(Vevent("UID:y\r\nDTSTART;TZID=America/New_York:20261222T100000\r\nSUMMARY:ny\r\n")),
       1, {"2026/12/23@00:00,ny\n"}, {}},
      {"a byte order mark before the first line",
       "\xEF\xBB\xBF" + Vcalendar(Vevent("UID:b\r\nDTSTART;VALUE=DATE:20261224\r\nSUMMARY:marked\r\n")),
       1, {"2026/12/24,marked\n"}, {}},
      {"Windows zone names without their VTIMEZONE, as Outlook writes them",
       Vcalendar(Vevent("UID:o\r\nDTSTART;TZID=Eastern Standard Time:20261222T100000\r\n"
                        "DTEND;TZID=W. Europe Standard Time:20261222T170000\r\nSUMMARY:outlook\r\n")),
       1, {"2026/12/23@00:00-01:00,outlook\n"}, {}},
      {"a Windows zone name the file gives a VTIMEZONE of its own",
       Vcalendar("BEGIN:VTIMEZONE\r\nTZID:Eastern Standard Time\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                 "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n" +
                 Vevent("UID:f\r\nDTSTART;TZID=Eastern Standard Time:20261222T100000\r\nSUMMARY:own\r\n")),
       1, {"2026/12/22@18:00,own\n"}, {}},
      {"a zone nobody knows",
       Vcalendar(Vevent("UID:x\r\nDTSTART;TZID=Nowhere/Atlantis:20261222T100000\r\nSUMMARY:lost\r\n")),
       1, {"2026/12/22@10:00,lost\n"},
       {"\"lost\": its time zone \"Nowhere/Atlantis\" is in neither the file nor the system's zone database"}},
      {"properties the import does not read, even unreadable ones, and an alarm inside the event",
       Vcalendar(Vevent("UID:u\r\nDTSTAMP:garbage\r\nDESCRIPTION:a long\r\n  text\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                        "SUMMARY:the alarm\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nDTSTART:20261222T100000\r\nSUMMARY:kept\r\n")),
       1, {"2026/12/22@10:00,kept\n"}, {}},
      {"what libical cannot read",
       Vcalendar(Vevent("UID:p\r\nDTSTART:20261222T100000\r\nDTEND:garbage\r\nBROKEN LINE\r\nSUMMARY:parse\r\n")),
       1, {"2026/12/22@10:00,parse\n"},
       {"\"parse\": its DTEND \"garbage\" cannot be read and was ignored",
        "\"parse\": a line that is no property was ignored: \"BROKEN LINE\""}},
  };
  for (const Case& c : cases) {
    IcsImport imported;
    // ASSERT ends the whole test here, so the cases after an unreadable one are not run; the
    // checks below use EXPECT and let the others go on.
    ASSERT_EQ(ReadIcsEvents(c.ics, TestToday(), &imported), ICS_READ) << c.what;
    std::vector<std::string> lines = Utf8Lines(ImportedLines(imported));
    EXPECT_EQ(lines.size(), c.count) << c.what;
    // A case that lists as many lines as it counts is compared whole, order included. With fewer
    // listed, only their presence is checked, and a wrong line among the rest shows only if it
    // changes the count.
    if (c.lines.size() == c.count) {
      EXPECT_EQ(lines, c.lines) << c.what;
    } else {
      for (const std::string& line : c.lines) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << c.what << ": " << line;
      }
    }
    // An empty list is a demand for silence, not a check left out. The message may call front()
    // because it is built only when the expectation fails, and then there is a note.
    if (c.notes.empty()) {
      EXPECT_TRUE(imported.notes.empty()) << c.what << ": " << imported.notes.front();
    }
    // Notes beyond the listed parts pass unremarked. The message shows the first note, if there is
    // one, to help tell a changed wording from a missing note.
    for (const std::string& note : c.notes) {
      EXPECT_TRUE(AnyContains(imported.notes, note)) << c.what << ": " << note
                                                     << (imported.notes.empty() ? "" : " / " + imported.notes[0]);
    }
  }
}

}  // namespace
