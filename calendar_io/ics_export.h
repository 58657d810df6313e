// The schedule as one iCalendar VCALENDAR: a VEVENT for each entry line, with its repetition as a
// rule, so that a phone or a mail program shows the same days.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar_io/line_source.h"
#include "schedule/day_table.h"
#include "system/file_replace.h"

// A line that is an entry of a form but falls on no day (a month 13 in a full date, 30 February),
// which no screen shows and so the export leaves out; by its number in the file.
struct DaylessLine {
  long number = 0;
  std::string line;   // Shift-JIS, without its line end
};

// The most dayless lines an export names; the others are counted only.
constexpr size_t NAMED_DAYLESS_LINES = 20;

struct IcsExport {
  std::string calendar;   // UTF-8, CR LF line ends, long lines folded
  int leftOut = 0;        // lines that are no entry of any form iCalendar holds, or fall on no day
  int dayless = 0;        // of them, those that fall on no day
};

// `lines` are the schedule file's lines (Shift-JIS, with or without their line ends). Each event's
// UID comes from its line, the line's count among equal lines before it and `fileIdentity` (what
// ScheduleIdentity names the file by), so a second export of the same file updates the same events. Repeating
// entries start on `today` or after it in its year; `stampSeconds` (seconds since 1970, UTC) is
// the DTSTAMP.
IcsExport ExportSchedule(const std::vector<std::string>& lines, std::string_view fileIdentity,
                         const CalendarDate& today, int64_t stampSeconds);

struct IcsStreamed {
  int leftOut = 0;           // as IcsExport's
  int dayless = 0;
  std::vector<DaylessLine> daylessNamed;   // the first NAMED_DAYLESS_LINES of them
  int controlsBlanked = 0;   // events whose SUMMARY got blanks for control characters of the text
  bool written = false;   // every piece was taken by `put`
};

// The same calendar, streamed: the entries read one at a time, their VEVENTs made by libical a
// run of entries at a time (on other threads) and handed to `put` in the file's order, so that
// no more than a few runs and a note of the lines seen are held, whatever the schedule's size.
IcsStreamed StreamSchedule(const ScheduleLineSource& next, std::string_view fileIdentity, const CalendarDate& today,
                           int64_t stampSeconds, const ContentPut& put);

// One event of the export alone in a VCALENDAR of its own, as a CalDAV server keeps each.
struct ExportedEvent {
  size_t line = 0;        // its line's index in `lines`
  std::string uid;
  std::string calendar;
};

// The events ExportSchedule would write, each on its own, with the same UIDs. With `withCalendar`
// only the events of the lines it marks (by index) get their VCALENDAR, the others an empty one:
// a caller that needs a few of them does not pay for making all.
std::vector<ExportedEvent> ExportEvents(const std::vector<std::string>& lines, std::string_view fileIdentity,
                                        const CalendarDate& today, int64_t stampSeconds,
                                        const std::vector<bool>* withCalendar = nullptr);
