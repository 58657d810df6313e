// A phone's series changed as a phone changes one occurrence: an EXDATE for one deleted, an
// instance of its own for one changed, each in the time zone of the rule's start, and the import
// of the data changed giving exactly the lines that stand here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "../case_names.h"
#include "caldav/resource_event.h"
#include "caldav/series_edit.h"
#include "calendar_io/ics_export.h"

namespace {

// Fixed, so the results do not depend on the clock; the series below start on this same day, and
// their first occurrence is not yet past.
const CalendarDate TODAY{2027, 1, 4, 1};

// Berlin is at +0100 in winter and +0200 in summer, so 09:00 there is 17:00 in Japan in January
// and 16:00 in April.
const std::string BERLIN =
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
    "TZNAME:CEST\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nDTSTART:19701025T030000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

// Both arguments must be empty or end in CR LF, since they are joined with no separator.
std::string Calendar(const std::string& zones, const std::string& events) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\n" + zones + events + "END:VCALENDAR\r\n";
}
// The UID is the same for every event made here, so two of them in one calendar are a series and
// an instance of it.
std::string Event(const std::string& lines) {
  return "BEGIN:VEVENT\r\nUID:s\r\nDTSTAMP:20261201T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

// Every second Monday with no end: 4 January, 18 January, 1 February. Having no zone, 09:00 stays
// 09:00 whatever the local zone is.
const std::string FLOATING = Event("SUMMARY:x\r\nDTSTART:20270104T090000\r\nDTEND:20270104T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2\r\n");
const std::string ZONED = Event(
    "SUMMARY:x\r\nDTSTART;TZID=Europe/Berlin:20270104T090000\r\nDTEND;TZID=Europe/Berlin:20270104T100000\r\n"
    "RRULE:FREQ=WEEKLY;INTERVAL=2\r\n");
// COUNT includes the excluded date: the rule gives 4, 11, 18 and 25 January and 1 February, and
// the EXDATE leaves four of them.
const std::string DATES = Event("SUMMARY:x\r\nDTSTART;VALUE=DATE:20270104\r\nRRULE:FREQ=WEEKLY;COUNT=5\r\nEXDATE;VALUE=DATE:20270111\r\n");
// Midnight UTC is 09:00 in the zone the tests set, and with no DTEND the line has a start time
// alone.
const std::string UTC = Event("SUMMARY:x\r\nDTSTART:20270104T000000Z\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=4\r\n");
// Takes the place of FLOATING's occurrence of 18 January and shows on the 19th, so its line and
// its RECURRENCE-ID name different days.
const std::string MOVED_BEFORE = Event(
    "SUMMARY:x moved\r\nRECURRENCE-ID:20270118T090000\r\nDTSTART:20270119T090000\r\nDTEND:20270119T100000\r\n");

struct Case {
  const char* what;
  std::string calendar;
  std::string oldLine;
  std::string newLine;                 // empty: deleted here
  // Whether the edit can be expressed in the series; when false, the calendar returned must be
  // empty.
  bool made;
  std::vector<std::string> holds;      // in the data changed, one line each (CR LF taken out)
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

// The time zone belongs to the whole process, so the fixture sets it for each case and puts back
// what was there.
class SeriesEdit : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    // Copied, because the pointer from getenv may not outlive the setenv below; the flag after it
    // tells an unset TZ from an empty one.
    savedZone_ = zone != nullptr ? zone : "";
    hadZone_ = zone != nullptr;
    // POSIX counts the offset westwards, so JST-9 is nine hours ahead of UTC.
    setenv("TZ", "JST-9", 1);
    // Makes the C library take up the new value.
    tzset();
  }
  void TearDown() override {
    if (hadZone_) {
      setenv("TZ", savedZone_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string savedZone_;
  bool hadZone_ = false;
};

// Takes a copy to sort, so comparisons ignore order but still notice a line missing or doubled.
std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST_P(SeriesEdit, HoldsTheLinesHere) {
  const Case& c = GetParam();
  std::vector<std::string> notes;
  std::vector<std::string> before = ReadResource("", "", c.calendar, TODAY, &notes).lines;
  // Guards against a mistyped case, and makes the erase further down valid, since the line is
  // known to be in the list.
  ASSERT_NE(std::find(before.begin(), before.end(), c.oldLine), before.end()) << "the series has no line " << c.oldLine;
  SeriesChange change{c.oldLine, "", c.newLine};
  // For a deletion the event stays empty; otherwise it is the export's calendar for the new line
  // alone.
  if (!c.newLine.empty()) change.newEvent = ExportEvents({c.newLine}, "/home/alice/yotei.dat", TODAY, 0).front().calendar;
  EditedSeries edited = EditSeries(c.calendar, {change}, TODAY, 0);
  ASSERT_EQ(edited.made.size(), 1u);
  EXPECT_EQ(edited.made[0], c.made);
  if (!c.made) {
    EXPECT_TRUE(edited.calendar.empty());
    return;
  }
  // The carriage returns are dropped so that a line can be searched for between two line feeds;
  // whole-line matching keeps PRIORITY:1 from matching PRIORITY:10.
  std::string text;
  for (char ch : edited.calendar) {
    if (ch != '\r') text.push_back(ch);
  }
  for (const std::string& line : c.holds) EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << line << " in\n" << text;
  // What the import makes of it is what stands here now, and what the edit says it is.
  std::vector<std::string> wanted = before;
  wanted.erase(std::find(wanted.begin(), wanted.end(), c.oldLine));
  if (!c.newLine.empty()) wanted.push_back(c.newLine);
  // The changed data is read back, so an EXDATE in the wrong zone, which would remove no
  // occurrence, shows up as a line too many.
  EXPECT_EQ(Sorted(ReadResource("", "", edited.calendar, TODAY, &notes).lines), Sorted(wanted));
  EXPECT_EQ(Sorted(edited.lines), Sorted(wanted));
}

// Expected times are in the rule's zone: moving 17:00 to 18:00 here gives a DTSTART of 10:00 in
// Berlin, with the RECURRENCE-ID still at the original 09:00. In the last case DTEND is exclusive,
// so one occurrence gives lines for 4 and 5 January; an EXDATE would take out both, so deleting
// the second alone is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeriesEdit,
    testing::Values(
        Case{"a floating occurrence deleted", Calendar("", FLOATING), "2027/01/18@09:00-10:00,x", "", true,
             {"EXDATE:20270118T090000"}},
        Case{"a zoned occurrence deleted in the rule's zone", Calendar(BERLIN, ZONED), "2027/01/18@17:00-18:00,x", "", true,
             {"EXDATE;TZID=Europe/Berlin:20270118T090000"}},
        Case{"a zoned occurrence in summer time deleted", Calendar(BERLIN, ZONED), "2027/04/12@16:00-17:00,x", "", true,
             {"EXDATE;TZID=Europe/Berlin:20270412T090000"}},
        Case{"a zoned occurrence an hour later", Calendar(BERLIN, ZONED), "2027/01/18@17:00-18:00,x",
             "2027/01/18@18:00-19:00,x", true,
             {"RECURRENCE-ID;TZID=Europe/Berlin:20270118T090000", "DTSTART;TZID=Europe/Berlin:20270118T100000",
              "DTEND;TZID=Europe/Berlin:20270118T110000"}},
        Case{"a floating occurrence moved and renamed", Calendar("", FLOATING), "2027/02/01@09:00-10:00,x",
             "#2027/02/03@11:00,y", true,
             {"RECURRENCE-ID:20270201T090000", "DTSTART:20270203T110000", "SUMMARY:y", "PRIORITY:1"}},
        Case{"an all-day occurrence deleted beside an exception", Calendar("", DATES), "2027/01/25,x", "", true,
             {"EXDATE;VALUE=DATE:20270125", "EXDATE;VALUE=DATE:20270111"}},
        Case{"an all-day occurrence given a time", Calendar("", DATES), "2027/01/18,x", "2027/01/18@08:00,x", true,
             {"RECURRENCE-ID;VALUE=DATE:20270118", "DTSTART:20270118T080000"}},
        Case{"a UTC occurrence deleted", Calendar("", UTC), "2027/01/18@09:00,x", "", true, {"EXDATE:20270118T000000Z"}},
        Case{"an instance moved before, deleted here", Calendar("", FLOATING + MOVED_BEFORE),
             "2027/01/19@09:00-10:00,x moved", "", true, {"EXDATE:20270118T090000"}},
        Case{"a line no occurrence gives alone", Calendar("", Event("SUMMARY:x\r\nDTSTART;VALUE=DATE:20270104\r\n"
                                                                    "DTEND;VALUE=DATE:20270106\r\n"
                                                                    "RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=3\r\n")),
             "2027/01/05,x", "", false, {}}),
    CaseName());

// An instance whose RECURRENCE-ID moved out of the series is left out of the changed data.
TEST(SeriesEditAgain, ASecondChangeOfTheSameOccurrenceReplacesTheFirstInstance) {
  // This test is outside the fixture and sets the zone itself.
  setenv("TZ", "JST-9", 1);
  tzset();
  std::string calendar = Calendar("", FLOATING + MOVED_BEFORE);
  std::string line = "2027/01/20@09:00,x again";
  // The old line is the one of the moved instance, on the 19th, though the occurrence it stands
  // for is that of the 18th.
  SeriesChange change{"2027/01/19@09:00-10:00,x moved", ExportEvents({line}, "/f", TODAY, 0).front().calendar, line};
  EditedSeries edited = EditSeries(calendar, {change}, TODAY, 0);
  ASSERT_TRUE(edited.made[0]);
  EXPECT_EQ(edited.calendar.find("x moved"), std::string::npos);
  // Exactly one RECURRENCE-ID may remain: two instances for the same occurrence would leave it
  // open which one holds.
  size_t first = edited.calendar.find("RECURRENCE-ID");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(edited.calendar.find("RECURRENCE-ID", first + 1), std::string::npos);
  unsetenv("TZ");
  tzset();
}

}  // namespace
