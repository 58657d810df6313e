// Which line forms the form's values allow, where the chooser starts and moves, and the lines built.
#include "planedt/line_forms.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/schedule/date_spec_values.h"

namespace {

// Collects the forms a DateSpec allows by asking LineFormAllowed about each one, so a test can
// compare the whole set and notice a form too many as well as one missing. The forms stand in
// groups of three: from 0 the full date, from 3 the month and day, from 6 the weekday. Within a
// group the time part grows, from none to the start time to both times. The tests then check where
// the chooser starts and moves within that set and the line built for a form.
std::vector<int> Allowed(const DateSpec& v) {
  std::vector<int> forms;
  for (int form = 0; form < LINE_FORMS; ++form) {
    if (LineFormAllowed(v, form)) forms.push_back(form);
  }
  return forms;
}

TEST(LineForms, AFullDateWithAStartTimeAllowsTheDateAndMonthDayFormsWithAndWithoutIt) {
  DateSpec v = SpecOf(1997, 3, 5, -1, 10, 0, -1, -1);
  EXPECT_EQ(Allowed(v), (std::vector<int>{0, 1, 3, 4}));
  EXPECT_EQ(FirstAllowedForm(v), 1);
  EXPECT_EQ(BuildScheduleLine(v, 1, "\x89\xEF\x8B\x63"), "1997/03/05@10:00,\x89\xEF\x8B\x63\n");
  // Importance changes only the "#" in front; the date part and the text's bytes stay the same.
  v.importance = 1;
  EXPECT_EQ(BuildScheduleLine(v, 1, "\x89\xEF\x8B\x63"), "#1997/03/05@10:00,\x89\xEF\x8B\x63\n");
}

TEST(LineForms, AnEndTimeWithoutAStartTimeAllowsNoTimeForm) {
  EXPECT_EQ(Allowed(SpecOf(1997, 3, 5, -1, -1, -1, 12, 0)), (std::vector<int>{0, 3}));
  // A start hour without its minute is no start time, so only the forms without time remain.
  EXPECT_EQ(Allowed(SpecOf(1997, 3, 5, -1, 10, -1, -1, -1)), (std::vector<int>{0, 3}));
}

TEST(LineForms, AWeekdayAloneAllowsTheWeekdayForms) {
  DateSpec v = SpecOf(NO_YEAR, 0, 0, 3, -1, -1, -1, -1);
  EXPECT_EQ(Allowed(v), (std::vector<int>{6}));
  EXPECT_EQ(BuildScheduleLine(v, 6, "x"), "wed,x\n");
  v.startHour = 9;
  v.startMinute = 0;
  v.importance = 1;
  EXPECT_EQ(Allowed(v), (std::vector<int>{6, 7}));
  EXPECT_EQ(FirstAllowedForm(v), 7);
  EXPECT_EQ(BuildScheduleLine(v, 7, "x"), "#wed@09:00,x\n");
}

TEST(LineForms, AWeekdayAndAFullDateAllowAllThreeGroupsAndTheChooserStartsOnTheFullDate) {
  DateSpec v = SpecOf(1997, 3, 5, 3, -1, -1, -1, -1);
  EXPECT_EQ(Allowed(v), (std::vector<int>{0, 3, 6}));
  EXPECT_EQ(FirstAllowedForm(v), 0);
  // Moving skips the forms not allowed and goes round both ends: 0 to 3, 6 to 0, and back from 0
  // to 6.
  EXPECT_EQ(NeighbourAllowedForm(v, 0, 1), 3);
  EXPECT_EQ(NeighbourAllowedForm(v, 6, 1), 0);
  EXPECT_EQ(NeighbourAllowedForm(v, 0, -1), 6);
}

TEST(LineForms, NothingSetAllowsNoForm) {
  EXPECT_TRUE(Allowed(SpecOf(NO_YEAR, 0, 0, -1, 10, 0, 11, 0)).empty());
  EXPECT_EQ(FirstAllowedForm(SpecOf(NO_YEAR, 0, 0, -1, 10, 0, 11, 0)), -1);
  // A day without a month makes no date, even with the year set.
  EXPECT_TRUE(Allowed(SpecOf(1997, 0, 5, -1, -1, -1, -1, -1)).empty());
}

TEST(LineForms, LastYearIsAYearLikeAnyOther) {
  EXPECT_EQ(Allowed(SpecOf(1996, 12, 24)), (std::vector<int>{0, 3}));
  EXPECT_EQ(BuildScheduleLine(SpecOf(1996, 12, 24), 0, "eve"), "1996/12/24,eve\n");
}

TEST(LineForms, EveryValueSetStartsTheChooserOnTheFullDateWithBothTimes) {
  EXPECT_EQ(FirstAllowedForm(SpecOf(1998, 13, 7, 0, 8, 5, 9, 30)), 2);
}

}  // namespace
