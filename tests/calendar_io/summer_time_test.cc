// Occurrences around the change to and from summer time: a time the clock skips takes the offset
// before the gap, a time it shows twice its first occurrence, on the change's day and every day
// after it, from Tokyo's view of New York and London and from theirs of Tokyo.
#include <gtest/gtest.h>

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "calendar_files.h"
#include "calendar_io/ics_import.h"
#include "tests/case_names.h"

namespace {

// POSIX rules for the local zone, so that the local side needs no zone database.
constexpr char TOKYO[] = "JST-9";
constexpr char NEW_YORK[] = "EST5EDT,M3.2.0,M11.1.0";
constexpr char LONDON[] = "GMT0BST,M3.5.0/1,M10.5.0";

struct SummerTimeCase {
  const char* what;
  const char* localZone;   // TZ of the importing system
  const char* tzid;        // the event's zone, from the system's zone database
  const char* start;       // DTSTART in that zone
  bool daily;              // a daily rule, else one event
  size_t count;            // the lines made: one a day from the start to one year from today
  std::vector<std::string> lines;   // lines the import must make, among others of the rule
};

void PrintTo(const SummerTimeCase& c, std::ostream* out) { *out << c.what; }

class SummerTime : public testing::TestWithParam<SummerTimeCase> {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TZ");
    hadZone_ = old != nullptr;
    if (hadZone_) oldZone_ = old;
    setenv("TZ", GetParam().localZone, 1);
    tzset();
  }
  void TearDown() override {
    if (hadZone_) setenv("TZ", oldZone_.c_str(), 1); else unsetenv("TZ");
    tzset();
  }

 private:
  bool hadZone_ = false;
  std::string oldZone_;
};

TEST_P(SummerTime, EveryOccurrenceStartsAtTheInstantItsZoneMeans) {
  const SummerTimeCase& c = GetParam();
  if (icaltimezone_get_builtin_timezone(c.tzid) == nullptr) GTEST_SKIP() << "the system has no zone data for " << c.tzid;
  std::string ics = std::string("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:t\r\nBEGIN:VEVENT\r\nUID:s\r\nDTSTART;TZID=") +
                    c.tzid + ":" + c.start + "\r\n" + (c.daily ? "RRULE:FREQ=DAILY\r\n" : "") +
                    "SUMMARY:s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  IcsImport imported;
  ASSERT_EQ(ReadIcsEvents(ics, TestToday(), &imported), ICS_READ);
  std::vector<std::string> lines = Utf8Lines(ImportedLines(imported));
  for (const std::string& line : c.lines) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line + "\n"), lines.end()) << line;
  }
  // No occurrence is doubled or lost next to the change.
  EXPECT_EQ(lines.size(), c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SummerTime,
    testing::Values(
        // New York: 2027-03-14 02:00 EST becomes 03:00 EDT; 2027-11-07 02:00 EDT becomes 01:00 EST.
        SummerTimeCase{"a New York rule in the gap, from Tokyo", TOKYO, "America/New_York", "20270301T023000", true, 294,
                       {"2027/03/13@16:30,s", "2027/03/14@16:30,s", "2027/03/15@15:30,s", "2027/03/16@15:30,s"}},
        SummerTimeCase{"a New York rule in the repeated hour, from Tokyo", TOKYO, "America/New_York", "20271101T013000",
                       true, 49, {"2027/11/06@14:30,s", "2027/11/07@14:30,s", "2027/11/08@15:30,s"}},
        SummerTimeCase{"a New York event in the gap, from Tokyo", TOKYO, "America/New_York", "20270314T023000", false, 1,
                       {"2027/03/14@16:30,s"}},
        SummerTimeCase{"a New York event in the repeated hour, from Tokyo", TOKYO, "America/New_York",
                       "20271107T013000", false, 1, {"2027/11/07@14:30,s"}},
        // London: 2027-03-28 01:00 GMT becomes 02:00 BST; 2027-10-31 02:00 BST becomes 01:00 GMT.
        SummerTimeCase{"a London rule in the gap, from Tokyo", TOKYO, "Europe/London", "20270301T013000", true, 294,
                       {"2027/03/27@10:30,s", "2027/03/28@10:30,s", "2027/03/29@09:30,s", "2027/03/30@09:30,s"}},
        SummerTimeCase{"a London rule in the repeated hour, from Tokyo", TOKYO, "Europe/London", "20271001T013000",
                       true, 80, {"2027/10/30@09:30,s", "2027/10/31@09:30,s", "2027/11/01@10:30,s"}},
        // Tokyo's times that are New York's and London's gap and repeated hour.
        SummerTimeCase{"a Tokyo rule over New York's gap, from New York", NEW_YORK, "Asia/Tokyo", "20270301T163000",
                       true, 294, {"2027/03/13@02:30,s", "2027/03/14@03:30,s", "2027/03/15@03:30,s"}},
        SummerTimeCase{"a Tokyo rule in New York's repeated hour, from New York", NEW_YORK, "Asia/Tokyo",
                       "20271101T143000", true, 49, {"2027/11/06@01:30,s", "2027/11/07@01:30,s", "2027/11/08@00:30,s"}},
        SummerTimeCase{"a Tokyo rule over London's gap, from London", LONDON, "Asia/Tokyo", "20270301T103000", true, 294,
                       {"2027/03/27@01:30,s", "2027/03/28@02:30,s", "2027/03/29@02:30,s"}},
        SummerTimeCase{"a Tokyo rule in London's repeated hour, from London", LONDON, "Asia/Tokyo", "20271001T093000",
                       true, 80, {"2027/10/30@01:30,s", "2027/10/31@01:30,s", "2027/11/01@00:30,s"}}),
    CaseName());

}  // namespace
