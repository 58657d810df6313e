// The agenda and the launcher's cache, which the panel and the coming list draw from, put the same
// entries on the same days in the same order.
#include "calendar_io/agenda.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "../temp_dir.h"
#include "calendar_files.h"
#include "launcher/schedule_cache.h"
#include "machine/headless.h"

namespace {

// The agenda of `lines` as the modes make it, each line as it is handed over; the count it gives
// is that of the lines.
std::vector<std::string> AgendaOf(const std::vector<std::string>& lines, const CalendarDate& today, int days,
                                  const HolidayCalendar& holidays = HolidayCalendar()) {
  std::vector<std::string> agenda;
  size_t count = PutAgenda({{"", LinesFrom(lines)}}, today, days, holidays, [&agenda](const std::string& line) { agenda.push_back(line); });
  EXPECT_EQ(count, agenda.size());
  return agenda;
}

TEST(Agenda, SameDaysAndOrderAsTheLaunchersCache) {
  std::vector<std::string> lines = SjisLines({
      "mon,ゴミ", "12/24@ab:cd,unreadable times", "**/31,月末", "SUN,upper case", "#sun@07:00,朝市",
      "2026/**/25,month ** in a full date", "2026/12/25@10:00-11:00,a, b, c", "12/25,クリスマス",
      "2027/01/01,元日", "01/01@09:00,初詣", "abc,no weekday", "1997/03/05", "2026/02/30,no such day",
      "fri@18:00-20:00,練習", "2026/12/20,today",
  });
  TempDir home;
  std::string file;
  for (const std::string& line : lines) file += line.substr(0, line.size() - 1) + "\r\n";
  home.Write("QX3YOTEI.CFG", file);
  StartHeadless();
  SetFakeTime(2026, 12, 20, 9, 0, 0);
  ASSERT_EQ(BuildScheduleCache(home.path), 0);

  std::vector<std::string> agenda = AgendaOf(lines, TestToday(), CACHE_DAYS);
  std::vector<ScheduleRecord> records;
  ASSERT_TRUE(ReadScheduleCache(home.path, [&](const ScheduleRecord& record) {
    records.push_back(record);
    return true;
  }));
  // The cache lists line by line, the agenda day by day and within a day by start time (untimed
  // first): the same pairs once put in that order.
  auto key = [](const ScheduleRecord& r) { return r.day * 10000 + (r.startHour == -1 ? -1 : r.startHour * 60 + r.startMinute); };
  std::stable_sort(records.begin(), records.end(),
                   [&](const ScheduleRecord& a, const ScheduleRecord& b) { return key(a) < key(b); });
  ASSERT_EQ(agenda.size(), records.size());
  for (size_t i = 0; i < records.size(); i++) {
    CalendarDate day = DatePlusDays(2026, 12, 20, records[i].day);
    char date[16];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", day.year, day.month, day.day);
    EXPECT_EQ(agenda[i].substr(0, 10), date) << i;
    std::string text(RecordText(records[i]));
    EXPECT_TRUE(agenda[i].ends_with(" " + text + "\n")) << SjisToUtf8(agenda[i]) << " / " << SjisToUtf8(text);
    EXPECT_EQ(agenda[i].find(SJ("重要")) != std::string::npos, records[i].importance == 1) << i;
  }
  EXPECT_GT(records.size(), 10u);
}

// Within a day: entries without a time first, then by start time, ties in the file's order.
TEST(Agenda, EntriesOfADayByStartTime) {
  std::vector<std::string> agenda = AgendaOf(
      SjisLines({"sun@18:00,c", "2026/12/20@09:30-10:00,b", "sun,a1", "12/20@09:30,b2", "**/20,a2", "sun@00:00,first",
                 "2026/12/21@08:00,next day"}),
      TestToday(), 2);
  EXPECT_EQ(Utf8Lines(agenda), (std::vector<std::string>{
                                   "2026/12/20(日)               a1\n",
                                   "2026/12/20(日)               a2\n",
                                   "2026/12/20(日)   00:00       first\n",
                                   "2026/12/20(日)   09:30-10:00 b\n",
                                   "2026/12/20(日)   09:30       b2\n",
                                   "2026/12/20(日)   18:00       c\n",
                                   "2026/12/21(月)   08:00       next day\n",
                               }));
}

// A line may hold times of any number of digits, even negative ones: such a day sorts by the
// minutes all the same, ties in the file's order.
TEST(Agenda, NegativeTimesSortByTheirMinutes) {
  std::vector<std::string> agenda =
      AgendaOf(SjisLines({"sun@09:00,b", "sun,a", "sun@-2:59,early", "sun@09:00,b2", "sun@99:30,late"}), TestToday(), 1);
  std::vector<std::string> order;
  for (const std::string& line : Utf8Lines(agenda)) order.push_back(line.substr(line.rfind(' ') + 1));
  EXPECT_EQ(order, (std::vector<std::string>{"early\n", "a\n", "b\n", "b2\n", "late\n"}));
}

TEST(Agenda, LineShowsDateWeekdayHolidayTimesAndMark) {
  std::vector<std::string> agenda =
      AgendaOf(SjisLines({"#01/01@09:00-10:30,初詣", "12/31@23:00,年越し", "thu,木曜"}), TestToday(), 14);
  EXPECT_EQ(Utf8Lines(agenda), (std::vector<std::string>{
                                   "2026/12/24(木)               木曜\n",
                                   "2026/12/31(木)               木曜\n",
                                   "2026/12/31(木)   23:00       年越し\n",
                                   "2027/01/01(金)祝 09:00-10:30 重要 初詣\n",
                               }));
  EXPECT_TRUE(AgendaOf(SjisLines({"thu,木曜"}), TestToday(), 4).empty());
  // A text from another editor with a terminal's command in it reaches standard output harmless.
  EXPECT_EQ(Utf8Lines(AgendaOf(SjisLines({"sun,a\x1b]0;x\x07" "b"}), TestToday(), 1)),
            std::vector<std::string>{"2026/12/20(日)               a ]0;x b\n"});
}

// The mark comes from the calendar the launcher shows: with the home's list, a one-off day of it
// is marked and a day of the law that the list leaves out is not.
TEST(Agenda, HolidayMarkFollowsTheHomesList) {
  HolidayCalendar listed({{2027, 1, 4, SJ("休日")}, {2027, 2, 11, SJ("建国記念の日")}});
  std::vector<std::string> lines = SjisLines({"**/01,月初め", "**/04,四日"});
  EXPECT_EQ(Utf8Lines(AgendaOf(lines, TestToday(), 16, listed)), (std::vector<std::string>{
                                                                      "2027/01/01(金)               月初め\n",
                                                                      "2027/01/04(月)祝             四日\n",
                                                                  }));
  EXPECT_EQ(Utf8Lines(AgendaOf(lines, TestToday(), 16)), (std::vector<std::string>{
                                                             "2027/01/01(金)祝             月初め\n",
                                                             "2027/01/04(月)               四日\n",
                                                         }));
}

// Entries of the calendars beside the schedule: named before their times, sorted among the
// schedule's by the same rule, ties in the schedule's order and then the list's.
TEST(Agenda, CalendarsBesideTheScheduleAreNamedAndTieInTheListOrder) {
  std::vector<std::string> main = SjisLines({"sun@10:00,mine", "sun,all day"});
  std::vector<std::string> work = SjisLines({"2026/12/20@09:00,会議", "sun@10:00,work ten", "12/21,next"});
  std::vector<std::string> family = SjisLines({"sun@10:00,family ten", "sun,birthday"});
  std::vector<std::string> agenda;
  size_t count = PutAgenda({{"", LinesFrom(main)}, {"work", LinesFrom(work)}, {"family", LinesFrom(family)}},
                           TestToday(), 2, HolidayCalendar(), [&agenda](const std::string& line) { agenda.push_back(line); });
  EXPECT_EQ(count, agenda.size());
  EXPECT_EQ(Utf8Lines(agenda), (std::vector<std::string>{
                                   "2026/12/20(日)               all day\n",
                                   "2026/12/20(日)   [family]             birthday\n",
                                   "2026/12/20(日)   [work] 09:00       会議\n",
                                   "2026/12/20(日)   10:00       mine\n",
                                   "2026/12/20(日)   [work] 10:00       work ten\n",
                                   "2026/12/20(日)   [family] 10:00       family ten\n",
                                   "2026/12/21(月)   [work]             next\n",
                               }));
}

}  // namespace
