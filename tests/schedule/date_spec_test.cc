// Schedule lines: the split at the first comma and the date part read in its nine forms.
#include "schedule/date_spec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Checks how a schedule line becomes a DateSpec: the split at the comma, the mark and length that
// pick a form, the scan of the fields, and the values left in what was not read. Tables pair an
// input with its expected result, and a story or the input itself names the failing row. Helpers
// for weekday names and month texts are tested on their own too, so a failure in the full parse
// can be narrowed down. A last group feeds in random bytes and one huge text, where bounds matter
// rather than exact values.
constexpr int THIS_YEAR = 1997;
// A date part without a year comes back with the year before the one passed in, here 1996. That is
// also a real year, so the number alone can't tell the two apart and yearSet has to be checked
// with it.
constexpr int UNSET_YEAR = THIS_YEAR - 1;

struct ParseCase {
  const char* story;
  std::string datePart;
  DateSpec expected;
};

// yearSet is derived from the year, so this helper can't describe a full date in 1996: it would
// expect yearSet to be false. Such dates are tested in a table that spells the flag out.
DateSpec ExpectedDate(int year, int month, int day, int weekday, int sh, int sm, int eh, int em, int importance = 0) {
  return DateSpec{year, month, day, weekday, sh, sm, eh, em, importance, year != UNSET_YEAR};
}

// EXPECT rather than ASSERT lets one wrong field leave the others still compared, so a single run
// shows how far a scan got.
void ExpectSpec(const DateSpec& got, const DateSpec& want, const char* story) {
  EXPECT_EQ(got.year, want.year) << story;
  EXPECT_EQ(got.month, want.month) << story;
  EXPECT_EQ(got.day, want.day) << story;
  EXPECT_EQ(got.weekday, want.weekday) << story;
  EXPECT_EQ(got.startHour, want.startHour) << story;
  EXPECT_EQ(got.startMinute, want.startMinute) << story;
  EXPECT_EQ(got.endHour, want.endHour) << story;
  EXPECT_EQ(got.endMinute, want.endMinute) << story;
  EXPECT_EQ(got.importance, want.importance) << story;
  EXPECT_EQ(got.yearSet, want.yearSet) << story;
}

// Unread fields keep their defaults: month and day 0, weekday and times -1. The line-end case
// shows why length matters: "1997/03/05\n" has 11 bytes, so it is read as month/day@hour, giving
// month 1997, day 3 and hour 5, with no digits left for the minute.
TEST(ParseDatePart, ReadsEveryFormAndTheExamples) {
  const ParseCase cases[] = {
      {"form 0, a full date", "1997/03/05", ExpectedDate(1997, 3, 5, -1, -1, -1, -1, -1)},
      {"form 1, with a start", "1998/12/31@23:05", ExpectedDate(1998, 12, 31, -1, 23, 5, -1, -1)},
      {"form 2, with start and end", "1997/03/05@10:00-11:30", ExpectedDate(1997, 3, 5, -1, 10, 0, 11, 30)},
      {"form 3, a yearly day", "12/24", ExpectedDate(UNSET_YEAR, 12, 24, -1, -1, -1, -1, -1)},
      {"form 3 with ** is a monthly day", "**/25", ExpectedDate(UNSET_YEAR, 13, 25, -1, -1, -1, -1, -1)},
      {"form 4, with a start", "**/05@10:00", ExpectedDate(UNSET_YEAR, 13, 5, -1, 10, 0, -1, -1)},
      {"form 5, 12/24 from 18:00 to 22:00", "12/24@18:00-22:00", ExpectedDate(UNSET_YEAR, 12, 24, -1, 18, 0, 22, 0)},
      {"form 6, sun", "sun", ExpectedDate(UNSET_YEAR, 0, 0, 0, -1, -1, -1, -1)},
      {"form 6, SUN in capitals", "SUN", ExpectedDate(UNSET_YEAR, 0, 0, 0, -1, -1, -1, -1)},
      {"form 6, abc is no weekday", "abc", ExpectedDate(UNSET_YEAR, 0, 0, -1, -1, -1, -1, -1)},
      {"form 6, 3/5 is no weekday and no date", "3/5", ExpectedDate(UNSET_YEAR, 0, 0, -1, -1, -1, -1, -1)},
      {"form 7, with a start", "Sat@07:45", ExpectedDate(UNSET_YEAR, 0, 0, 6, 7, 45, -1, -1)},
      {"form 8, fri from 18:00 to 20:00", "fri@18:00-20:00", ExpectedDate(UNSET_YEAR, 0, 0, 5, 18, 0, 20, 0)},
      {"important, form 4 with **", "#**/05@09:30", ExpectedDate(UNSET_YEAR, 13, 5, -1, 9, 30, -1, -1, 1)},
      {"important full date", "#1997/03/05@10:00", ExpectedDate(1997, 3, 5, -1, 10, 0, -1, -1, 1)},
      {"important weekday", "#sun", ExpectedDate(UNSET_YEAR, 0, 0, 0, -1, -1, -1, -1, 1)},
      {"a line sun without a comma keeps its line end and fits no form", "sun\n",
       ExpectedDate(UNSET_YEAR, 0, 0, -1, -1, -1, -1, -1)},
      {"a full date with its line end is read as form 4", "1997/03/05\n", ExpectedDate(UNSET_YEAR, 1997, 3, -1, 5, -1, -1, -1)},
      {"a time written 9:05 changes the length: 16 bytes read as form 1", "1997/03/05@9:05-",
       ExpectedDate(1997, 3, 5, -1, 9, 5, -1, -1)},
      {"separators are skipped whatever they are", "1997x03/05z10.00+11=30", ExpectedDate(1997, 3, 5, -1, 10, 0, 11, 30)},
      {"the month text runs to the next slash", "1997x03y05z10:00-11:30", ExpectedDate(1997, 3, 0, -1, -1, -1, -1, -1)},
      {"a field without digits stops the scan there", "1997/03/xx@10:00-11:30", ExpectedDate(1997, 3, 0, -1, -1, -1, -1, -1)},
      {"a missing minute leaves the end unset too", "12/24@18:xx-22:00", ExpectedDate(UNSET_YEAR, 12, 24, -1, 18, -1, -1, -1)},
      {"a month text without digits is month 0", "ab/24", ExpectedDate(UNSET_YEAR, 0, 24, -1, -1, -1, -1, -1)},
      {"a date part starting with the separator reads nothing", "/1234", ExpectedDate(UNSET_YEAR, 0, 0, -1, -1, -1, -1, -1)},
      {"numbers take a sign before them", "mon@-1:+2", ExpectedDate(UNSET_YEAR, 0, 0, 1, -1, 2, -1, -1)},
      {"numbers take blanks before them", "12/ 5", ExpectedDate(UNSET_YEAR, 12, 5, -1, -1, -1, -1, -1)},
      {"an empty date part", "", ExpectedDate(UNSET_YEAR, 0, 0, -1, -1, -1, -1, -1)},
      {"a lone mark", "#", ExpectedDate(UNSET_YEAR, 0, 0, -1, -1, -1, -1, -1, 1)},
      {"a date part of 24 bytes fits no form", "1997/03/05@10:00-11:30xx", ExpectedDate(UNSET_YEAR, 0, 0, -1, -1, -1, -1, -1)},
  };
  for (const ParseCase& c : cases) ExpectSpec(ParseDatePart(c.datePart, THIS_YEAR), c.expected, c.story);
}

// Having the length of a full date isn't enough to set the year: "abcd/05/05" has 10 bytes but no
// year digits, and "1996/5/5" has 8 bytes and fits no form. Both must end with yearSet false,
// while a written 1996 must end with it true.
TEST(ParseDatePart, LastYearIsARealYearAndOnlyAFullDateSetsOne) {
  const struct { const char* datePart; bool yearSet; int year; } kCases[] = {
      {"1996/05/05", true, 1996},  {"#1996/05/05@10:00", true, 1996}, {"1996/05/05@10:00-11:00", true, 1996},
      {"1997/05/05", true, 1997},  {"05/05", false, UNSET_YEAR},       {"mon", false, UNSET_YEAR},
      {"abcd/05/05", false, UNSET_YEAR}, {"1996/5/5", false, UNSET_YEAR}};
  for (const auto& c : kCases) {
    DateSpec parsed = ParseDatePart(c.datePart, THIS_YEAR);
    EXPECT_EQ(parsed.yearSet, c.yearSet) << c.datePart;
    EXPECT_EQ(parsed.year, c.year) << c.datePart;
  }
}

// The lengths follow a pattern: 10, 5 or 3 bytes for the date, 6 more for a start such as "@10:00"
// and 6 more for an end such as "-11:30". So 5 + 6 + 6 = 17 is form 5. Other lengths give -1.
TEST(ParseDatePart, FormIsChosenByLengthAlone) {
  const std::pair<size_t, int> lengths[] = {{10, 0}, {16, 1}, {22, 2}, {5, 3}, {11, 4}, {17, 5},
                                            {3, 6},  {9, 7},  {15, 8}, {0, -1}, {4, -1}, {23, -1}};
  for (auto [length, form] : lengths) EXPECT_EQ(DateFormByLength(length), form) << length;
}

TEST(WeekdayIndex, NamesInAnyCaseAndNothingElse) {
  const std::pair<const char*, int> names[] = {{"sun", 0}, {"MON", 1}, {"tUe", 2}, {"wed", 3}, {"thu", 4},
                                               {"fri", 5}, {"sat", 6}, {"abc", -1}, {"su", -1}, {"sunday", -1},
                                               {"", -1}};
  for (auto [name, index] : names) EXPECT_EQ(WeekdayIndex(name), index) << name;
  // The explicit length keeps the NUL inside the string. Without it the constructor would stop
  // there and repeat the "su" case, whereas this name has the right three bytes and must still be
  // refused.
  EXPECT_EQ(WeekdayIndex(std::string("su\0", 3)), -1);
}

// Exactly two stars mean 13; one or three stars have no leading digits and give 0. There is no
// range check, so "1997" passes through as 1997, which the misread full date with a line end
// relies on.
TEST(MonthValue, StarsAreThirteenElseLeadingDigits) {
  const std::pair<const char*, int> months[] = {{"**", 13}, {"01", 1}, {"12", 12}, {" 7", 7}, {"-3", -3},
                                                {"+4x", 4},  {"ab", 0}, {"", 0},   {"*", 0}, {"***", 0},
                                                {"1997", 1997}};
  for (auto [text, value] : months) EXPECT_EQ(MonthValue(text), value) << text;
  // A number too big for int is held at the largest int instead of wrapping round.
  EXPECT_EQ(MonthValue("99999999999999999999"), 2147483647);
}

// The texts are std::string because one case holds NUL bytes, which a plain C string would cut
// short.
struct SplitCase {
  const char* story;
  std::string line;
  std::string datePart;
  std::string text;
};

// The line end is dropped from the text after a comma, but stays in the date part when there is no
// comma. "sun\n" therefore yields a 4-byte date part, a length that fits no form.
TEST(SplitScheduleLine, DatePartBeforeTheFirstCommaTextToTheLineEnd) {
  const SplitCase cases[] = {
      {"a usual line", "fri@18:00-20:00,練習\n", "fri@18:00-20:00", "練習"},
      {"further commas stay in the text", "fri,a,b\n", "fri", "a,b"},
      {"an empty text after the comma", "mon,\n", "mon", ""},
      {"the last line without a line end", "mon,x", "mon", "x"},
      {"no comma: the whole line with its line end", "sun\n", "sun\n", ""},
      {"a comma first: nothing is read", ",x\n", "", ""},
      {"an empty line", "\n", "\n", ""},
      {"a NUL is an ordinary byte", std::string("mo\0n,a\0b\n", 9), std::string("mo\0n", 4), std::string("a\0b", 3)},
  };
  for (const SplitCase& c : cases) {
    ScheduleLine line = SplitScheduleLine(c.line);
    EXPECT_EQ(line.datePart, c.datePart) << c.story;
    EXPECT_EQ(line.text, c.text) << c.story;
  }
}

// Form 2 has seven fields, from year to end minute, and the count stops at the first one that
// can't be read: "xx" as the day leaves 2. An empty weekday text before the "@" gives 0.
TEST(ScanDateFields, CountsTheFieldsReadInOrder) {
  DateSpec parsed;
  EXPECT_EQ(ScanDateFields("1997/03/05@10:00-11:30", 2, &parsed), 7);
  EXPECT_EQ(ScanDateFields("1997/03/xx@10:00-11:30", 2, &parsed), 2);
  // An hour written as -1 is counted as read although it equals the unset value, so the count is
  // what tells them apart. The startHour check must follow this call directly, since parsed is
  // reused.
  EXPECT_EQ(ScanDateFields("mon@-1:-1", 7, &parsed), 3);
  EXPECT_EQ(parsed.startHour, -1);
  EXPECT_EQ(ScanDateFields("@on@10:00", 7, &parsed), 0);
}

TEST(ParseDatePart, JunkOfAnyBytesAndLengthNeverOverruns) {
  // The fixed seed repeats the same junk on each run, so a failure can be reproduced.
  std::mt19937 random(5);
  for (int round = 0; round < 20000; round++) {
    // Lengths run from 0 to 39, on both sides of the longest form, 22 bytes.
    std::string junk(random() % 40, '\0');
    for (char& c : junk) c = static_cast<char>(random() % 256);
    ScheduleLine line = SplitScheduleLine(junk);
    DateSpec parsed = ParseDatePart(line.datePart, THIS_YEAR);
    // The split may drop a comma and a line end but must not add bytes; a larger sum would mean it
    // read past the line.
    EXPECT_LE(line.datePart.size() + line.text.size(), junk.size());
    EXPECT_GE(parsed.weekday, -1);
    EXPECT_LE(parsed.weekday, 6);
  }
  // A megabyte of digits fits no form, so the year must stay unset instead of being read from the
  // leading nines.
  std::string huge(1 << 20, '9');
  EXPECT_EQ(ParseDatePart(huge, THIS_YEAR).year, UNSET_YEAR);
}

// Measured with its mark, "#2026/09/21" would have 11 bytes and be taken for form 4; without it,
// 10 bytes give form 0. Just one mark comes off, so "##sun" leaves "#sun", 4 bytes and no form.
TEST(ReadDatePartForm, TheMarkComesOffBeforeTheLengthPicksTheForm) {
  const struct {
    const char* datePart;
    const char* body;
    int importance;
    int form;
  } cases[] = {{"#2026/09/21", "2026/09/21", 1, 0}, {"09/21@10:00", "09/21@10:00", 0, 4}, {"#sun", "sun", 1, 6},
               {"##sun", "#sun", 1, -1},           {"#", "", 1, -1},                    {"", "", 0, -1}};
  for (const auto& c : cases) {
    DatePartForm part = ReadDatePartForm(c.datePart);
    EXPECT_EQ(part.body, c.body) << c.datePart;
    EXPECT_EQ(part.importance, c.importance) << c.datePart;
    EXPECT_EQ(part.form, c.form) << c.datePart;
  }
}

}  // namespace
