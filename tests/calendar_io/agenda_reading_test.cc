// The agenda reads the schedule once, from its first line to its last, and says how many lines it gave.
#include <gtest/gtest.h>

#include "calendar_files.h"
#include "calendar_io/agenda.h"

namespace {

TEST(AgendaReading, EachLineIsAskedForOnceAndTheLinesGivenAreCounted) {
  std::vector<std::string> lines = SjisLines({"thu,木曜", "1997/03/05,past", "12/31@23:00,年越し", "abc,junk", "sat,"});
  lines.back().pop_back();  // a last line without its line end
  size_t asked = 0;
  ScheduleLineSource next = [&](std::string& line) {
    if (asked++ == lines.size()) return false;
    line = lines[asked - 1];
    return true;
  };
  std::vector<std::string> put;
  size_t count = PutAgenda({{"", next}}, TestToday(), 14, HolidayCalendar(), [&](const std::string& line) { put.push_back(line); });
  EXPECT_EQ(asked, lines.size() + 1);
  EXPECT_EQ(count, put.size());
  EXPECT_EQ(Utf8Lines(put), (std::vector<std::string>{
                                "2026/12/24(木)               木曜\n",
                                "2026/12/26(土)               \n",
                                "2026/12/31(木)               木曜\n",
                                "2026/12/31(木)   23:00       年越し\n",
                                "2027/01/02(土)               \n",
                            }));
}

}  // namespace
