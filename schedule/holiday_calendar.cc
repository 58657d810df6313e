// The choice between the list and the law, a year at a time.
#include "schedule/holiday_calendar.h"

#include <algorithm>

// Groups the listed days by year once, at construction; the queries then only read that map. A
// year with a key is answered from its list alone, any other year by the law's functions, so the
// two never mix within a year.
HolidayCalendar::HolidayCalendar(const std::vector<ListedHoliday>& listed) {
  for (const ListedHoliday& day : listed) listed_[day.year].push_back({day.month, day.day, day.name});
  for (auto& [year, days] : listed_) {
    // HolidaysOf returns this order as it stands; two entries of one date keep their order in the
    // list.
    std::stable_sort(days.begin(), days.end(), [](const NamedHoliday& a, const NamedHoliday& b) {
      return a.month != b.month ? a.month < b.month : a.day < b.day;
    });
  }
}

bool HolidayCalendar::IsHoliday(int year, int month, int day) const {
  auto listed = listed_.find(year);
  if (listed == listed_.end()) return IsJapaneseHoliday(year, month, day);
  // A day the list lacks is no holiday in a listed year, even if the law would give one.
  return std::any_of(listed->second.begin(), listed->second.end(),
                     [&](const NamedHoliday& holiday) { return holiday.month == month && holiday.day == day; });
}

HolidaySource HolidayCalendar::SourceOf(int year) const {
  return listed_.count(year) != 0 ? HolidaySource::LIST_FILE : HolidaySource::LAW;
}

std::vector<NamedHoliday> HolidayCalendar::HolidaysOf(int year) const {
  auto listed = listed_.find(year);
  return listed != listed_.end() ? listed->second : LawHolidaysOf(year);
}
