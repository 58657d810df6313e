// The order of schedule lines: full dates, then month/day entries, then weekday entries, each in
// calendar order and by start time within a day; lines of other forms and lines that compare
// equal are not ordered among themselves.
#pragma once
#include <cstddef>
#include <string_view>

// What the order looks at: the date text's length and values, then the time text's length and
// start time. Values of a group the order does not read stay 0.
struct LineSortKey {
  size_t dateLength = 0;
  int date[3] = {0, 0, 0};
  size_t timeLength = 0;
  int start[2] = {0, 0};
};

// The key of a line as read (with its "\n" when it has one). `currentYear` - 1 is the year of a
// full date whose year cannot be read, as the date parser gives it.
LineSortKey SortKeyOf(std::string_view line, int currentYear);

// Whether `a` goes strictly before `b`.
bool SortsBefore(const LineSortKey& a, const LineSortKey& b);

// Whether the next line `next` must come before the pending line `pending`.
bool ScheduleLineBefore(std::string_view pending, std::string_view next, int currentYear);
