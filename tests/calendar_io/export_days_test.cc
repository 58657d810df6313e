// The export's events fall on the days the date matcher of the panel and the agenda gives, and a
// line that falls on no day is left out and counted.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <set>
#include <tuple>

#include "calendar_files.h"
#include "calendar_io/ics_export.h"
#include "tests/case_names.h"
#include "schedule/entry_days.h"
#include "schedule/line_text.h"

namespace {

struct DaysCase {
  const char* what;
  const char* line;   // UTF-8, without its line end
  bool onSomeDay;
};

void PrintTo(const DaysCase& c, std::ostream* os) { *os << c.what << ": " << c.line; }

const DaysCase DAYS_CASES[] = {
    {"a full date", "2027/01/05,a", true},
    {"a full date with start and end", "2027/02/28@10:00-11:00,b", true},
    {"a day of every year", "12/25,c", true},
    {"29 February, in leap years only", "02/29@08:00,d", true},
    {"the 31st of every month, in long months only", "**/31,e", true},
    {"month 13, read as every month", "13/05,f", true},
    {"a weekday", "fri@18:00,g", true},
    {"a weekday name in capitals", "SUN,h", true},
    {"month 13 of a full date", "2027/13/01,i", false},
    {"every month of a full date", "2027/**/05@09:00,j", false},
    {"30 February of every year", "02/30,k", false},
    {"31 April of a full date", "2027/04/31,l", false},
    {"month 14", "14/05,m", false},
    {"no weekday name", "abc,n", false},
};

// The days from the test's today over a little more than two years, with 29 February 2028.
constexpr int DAYS_LOOKED_AT = 800;

using Day = std::tuple<int, int, int>;

// The days on which the calendar's events start within the days looked at, as libical expands them.
std::set<Day> EventDays(const std::string& calendar) {
  std::set<Day> days;
  icalcomponent* parsed = icalparser_parse_string(calendar.c_str());
  CalendarDate first = TestToday();
  CalendarDate last = DatePlusDays(first.year, first.month, first.day, DAYS_LOOKED_AT - 1);
  icaltimetype from = icaltime_null_date();
  from.year = first.year, from.month = first.month, from.day = first.day;
  icaltimetype to = icaltime_null_date();
  to.year = last.year, to.month = last.month, to.day = last.day + 1;
  to = icaltime_normalize(to);
  for (icalcomponent* event = icalcomponent_get_first_component(parsed, ICAL_VEVENT_COMPONENT); event != nullptr;
       event = icalcomponent_get_next_component(parsed, ICAL_VEVENT_COMPONENT)) {
    icalcomponent_foreach_recurrence(
        event, from, to,
        [](icalcomponent*, struct icaltime_span* span, void* data) {
          icaltimetype start = icaltime_from_timet_with_zone(span->start, 0, icaltimezone_get_utc_timezone());
          static_cast<std::set<Day>*>(data)->insert({start.year, start.month, start.day});
        },
        &days);
  }
  icalcomponent_free(parsed);
  return days;
}

class ExportDays : public JapanTime, public ::testing::WithParamInterface<DaysCase> {};

TEST_P(ExportDays, FallOnTheDaysTheMatcherGives) {
  const DaysCase& c = GetParam();
  IcsExport exported = ExportSchedule(SjisLines({c.line}), "/s", TestToday(), 0);
  EXPECT_EQ(exported.dayless, c.onSomeDay ? 0 : 1);
  EXPECT_EQ(exported.leftOut, exported.dayless);
  EntryDate entry;
  ASSERT_TRUE(ReadEntryDate(DatePartOf(c.line), &entry));
  std::set<Day> matched;
  for (int k = 0; k < DAYS_LOOKED_AT; k++) {
    CalendarDate day = DatePlusDays(TestToday().year, TestToday().month, TestToday().day, k);
    if (FallsOn(entry, day)) matched.insert({day.year, day.month, day.day});
  }
  EXPECT_EQ(matched.empty(), !c.onSomeDay);
  EXPECT_EQ(EventDays(exported.calendar), matched);
}

INSTANTIATE_TEST_SUITE_P(Lines, ExportDays, ::testing::ValuesIn(DAYS_CASES), CaseName());

}  // namespace
