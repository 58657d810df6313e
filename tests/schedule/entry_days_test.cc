// On which days an entry falls: its date part read for the day lists and matched against days.
#include "schedule/entry_days.h"

#include <gtest/gtest.h>

namespace {

// Checks which days an entry falls on, first reading its date part into an EntryDate and then
// matching that against a calendar day. Date parts that can't name a day must be refused at the
// reading step.
struct FallsCase {
  const char* datePart;
  CalendarDate day;
  bool falls;
};

TEST(FallsOn, EachGroupMatchesItsOwnFieldsOfTheDay) {
  const CalendarDate mon21Sep2026{2026, 9, 21, 1};
  const FallsCase cases[] = {
      {"mon", mon21Sep2026, true},           {"MON@10:00", mon21Sep2026, true},
      {"tue", mon21Sep2026, false},          {"09/21", mon21Sep2026, true},
      {"**/21@09:00-10:00", mon21Sep2026, true}, {"10/21", mon21Sep2026, false},
      {"#2026/09/21", mon21Sep2026, true},   {"2025/09/21", mon21Sep2026, false},
      {"2026/**/21", mon21Sep2026, false},   // "every month" is for month/day forms only
  };
  for (const FallsCase& c : cases) {
    EntryDate entry;
    // ASSERT stops here because a refused date part leaves nothing meaningful to match.
    ASSERT_TRUE(ReadEntryDate(c.datePart, &entry)) << c.datePart;
    EXPECT_EQ(FallsOn(entry, c.day), c.falls) << c.datePart;
  }
}

// Reading stops at "xx", so the minute is 0 although "30" follows. The end stays -1 because this
// form has none; ParseDatePart would leave -1 for both.
TEST(ReadEntryDate, TimesTheFormHasAreReadOrZeroAndTheOthersUnset) {
  EntryDate entry;
  ASSERT_TRUE(ReadEntryDate("#mon@xx:30", &entry));
  EXPECT_EQ(entry.group, WEEKDAY_FORMS);
  EXPECT_EQ(entry.date.importance, 1);
  EXPECT_EQ(entry.date.startHour, 0);
  EXPECT_EQ(entry.date.startMinute, 0);
  EXPECT_EQ(entry.date.endHour, -1);
  ASSERT_TRUE(ReadEntryDate("09/21@10:00-11:45", &entry));
  EXPECT_EQ(entry.group, MONTH_DAY_FORMS);
  EXPECT_EQ(entry.date.endHour, 11);
  EXPECT_EQ(entry.date.endMinute, 45);
}

// Some of these fit no form by length; others, such as "09/xx", fit one but lack a field it needs.
TEST(ReadEntryDate, ADateOfNoFormOrWithoutItsDayIsNoEntry) {
  EntryDate entry;
  for (const char* datePart : {"", "monday", "#", "xxxx/09/21", "09/xx", "2026/09/xx"}) {
    EXPECT_FALSE(ReadEntryDate(datePart, &entry)) << datePart;
  }
}

}  // namespace
