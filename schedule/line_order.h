// The order of schedule lines: full dates, then month/day entries, then weekday entries, each in
// calendar order and by start time within a day; lines of other forms and lines that compare
// equal are not ordered among themselves.
#pragma once
#include <cstddef>
#include <cstdint>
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

// The key as one number in the same order, for the values the editor writes and far beyond (date
// parts up to 65535 bytes, years 0-16383, months and days 0-63 in a full date, 0-255 in a
// month/day date, time texts up to 255 bytes, start times -1 to 126). For two keys that both pack,
// SortsBefore(a, b) is packed a < packed b. False when a value lies outside these ranges.
bool PackSortKey(const LineSortKey& key, uint64_t* packed);
