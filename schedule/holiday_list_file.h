// The Cabinet Office's list of national holidays (syukujitsu.csv): its reader, for the launcher's
// calendar and planedt's --holidays.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// A day of the list: its date and its name as the file has it (Shift-JIS, without line ends).
struct ListedHoliday {
  int year = 0;
  int month = 0;
  int day = 0;
  std::string name;
};

enum class HolidayListRead {
  READ,           // the file was read and is of the list's form
  ABSENT,         // nothing has the name
  NOT_READABLE,   // something has the name but it cannot be read (a directory, no permission)
  NOT_OF_FORM,    // it was read but is not the list (another header, a line of no date form)
};

struct HolidayList {
  HolidayListRead read = HolidayListRead::ABSENT;
  std::vector<ListedHoliday> days;   // in the file's order; empty unless READ
};

// The list in `bytes`: the header line 国民の祝日・休日月日,国民の祝日・休日名称, then one line per day,
// "yyyy/M/d,name", each line ending in LF or CR LF. A line without a date that holds no comma
// goes on the name before it (the published file has names broken by a stray line end), and CRs
// inside a name are dropped. READ or NOT_OF_FORM; a list without a day is not of the form.
HolidayList ParseHolidayList(std::string_view bytes);

// The list in the file at `path`.
HolidayList ReadHolidayListFile(const std::string& path);
