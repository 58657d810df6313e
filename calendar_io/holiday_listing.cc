// The lines of planedt --holidays.
#include "calendar_io/holiday_listing.h"

#include <cstdio>

#include "calendar_io/agenda.h"
#include "schedule/day_table.h"

// The source is asked once for the year, so all its lines carry one mark; "law " is padded to the
// width of "file" to keep the names aligned. A year without holidays gives an empty string.
std::string HolidayListing(const HolidayCalendar& holidays, int year) {
  const char* source = holidays.SourceOf(year) == HolidaySource::LIST_FILE ? "file" : "law ";
  std::string lines;
  for (const NamedHoliday& holiday : holidays.HolidaysOf(year)) {
    char date[32];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d(", year, holiday.month, holiday.day);
    lines += date + std::string(JapaneseWeekdayName(WeekdayOf(year, holiday.month, holiday.day))) + ") " + source + " " +
             holiday.name + "\n";
  }
  return lines;
}
