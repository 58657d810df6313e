// The timed entries that start soon, for planedt --due: the agenda's lines of the entries that
// start within the next minutes, across midnight when the window reaches into tomorrow.
#pragma once
#include <cstddef>
#include <vector>

#include "calendar_io/agenda.h"
#include "calendar_io/line_source.h"
#include "machine/clock.h"

// The most minutes the window takes: a week ahead.
constexpr int MAX_DUE_MINUTES = 7 * 24 * 60;

// Whether the entries without a start time of the days the window touches are listed too.
enum class DueAllDay { LEFT_OUT, LISTED };

// Hands `put` the agenda's lines (Shift-JIS, each with "\n") of the schedules' entries with a start
// time that is due at `now` within `window` minutes (1 to MAX_DUE_MINUTES, StartsWithin), in the
// order of their starts, entries of one start in the order of the schedules and of their lines;
// with LISTED, each all-day entry of today and of each day that begins within the window as well,
// before that day's timed ones. Each schedule is read once, line by line, and only the entries due
// are kept; the holiday mark from `holidays`. The count of lines.
size_t PutDueLines(const std::vector<CalendarLines>& schedules, const DateTime& now, int window, DueAllDay allDay,
                   const HolidayCalendar& holidays, const AgendaPut& put);
