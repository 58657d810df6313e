// The holidays the programs show: the Cabinet Office's list for the years it covers, the law for
// every other year.
#pragma once
#include <map>
#include <vector>

#include "schedule/holiday_list_file.h"
#include "schedule/japan_holidays.h"

enum class HolidaySource { LIST_FILE, LAW };

class HolidayCalendar {
 public:
  // The law alone.
  HolidayCalendar() = default;
  // The days of the list decide every year that has one of them.
  explicit HolidayCalendar(const std::vector<ListedHoliday>& listed);

  // A day off: a holiday of the list in its years, else one by the law.
  bool IsHoliday(int year, int month, int day) const;
  // Where the days of `year` come from.
  HolidaySource SourceOf(int year) const;
  // The days off of `year` in date order, with their names.
  std::vector<NamedHoliday> HolidaysOf(int year) const;

 private:
  std::map<int, std::vector<NamedHoliday>> listed_;   // by year, each in date order
};
