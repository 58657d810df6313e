// The day panel: today's entries by the time of day, tomorrow's and the day after's, at most nine.
#include "launcher/schedule_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "launcher/schedule_cache.h"
#include "machine/headless.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "tests/launcher/temp_home.h"

namespace {

// Takes schedules the whole way from text to screen: Schedule builds the cache file,
// DrawSchedulePanel reads it back, and the tests compare the drawn cells. The day of an entry is
// fixed when the cache is built, while the time handed to the drawing decides what is running or
// over, so one cache can be drawn at several times. X and Y are the panel's top left corner: the
// title stands on row Y, the nine entry rows start at Y + 1, and their text fills columns X + 1 to
// X + 29.
constexpr int X = 50;
constexpr int Y = 14;

// Sets the time of day alone; which day is shown comes from the last argument of
// DrawSchedulePanel.
DateTime At(int hour, int minute) {
  DateTime time;
  time.hour = hour;
  time.minute = minute;
  return time;
}

class SchedulePanelTest : public ::testing::Test {
 protected:
  // The schedule of `lines` built into the cache on Monday 2026-09-21.
  void SetUp() override { StartHeadless(); }
  void Schedule(const std::string& lines) {
    home.Write("QX3YOTEI.CFG", Dos(lines));
    SetFakeTime(2026, 9, 21, 10, 30, 0);
    ASSERT_EQ(BuildScheduleCache(home.path), 0);
  }

  // Entry row `n` (0-8) of the panel: its 29 text columns.
  std::string Entry(int n) { return ScreenText(Y + 1 + n, X + 1, X + 29); }
  uint16_t EntryAttr(int n) { return CellAt(X + 1, Y + 1 + n).attr; }
  // Holds for texts up to 29 bytes; a longer one would wrap the unsigned difference.
  static std::string Padded(const std::string& text) { return text + std::string(29 - text.size(), ' '); }

  TempHome home;
};

// An entry with an end disappears in the minute of its end (10:30 here), one without an end once
// its start has come, and one without times stays all day. Hidden entries leave no gap, so the
// third row shows the fifth line. A running entry has 0x10F, which is 15 with the bit 0x100 added.
TEST_F(SchedulePanelTest, TodayAtHalfPastTenShowsRunningAndComingEntriesOnly) {
  Schedule(
      "09/21@10:00-11:00,running\n"
      "09/21@11:00,later\n"
      "09/21@10:00,started\n"
      "09/21@09:00-10:30,ended\n"
      "09/21,all day\n");
  EXPECT_EQ(DrawSchedulePanel(X, Y, home.path, At(10, 30), 0), 0);
  EXPECT_EQ(Entry(0), Padded("running"));
  EXPECT_EQ(EntryAttr(0), 0x10F);
  EXPECT_EQ(Entry(1), Padded("later"));
  EXPECT_EQ(EntryAttr(1), 15);
  EXPECT_EQ(Entry(2), Padded("all day"));
  EXPECT_EQ(EntryAttr(2), 15);
  EXPECT_EQ(Entry(3), Padded(""));
}

TEST_F(SchedulePanelTest, ImportantEntriesAreRedAndBlinkWhiteWhileRunning) {
  Schedule("#09/21,important\n#09/21@10:00-11:00,important running\n09/21,plain\n");
  DrawSchedulePanel(X, Y, home.path, At(10, 30), 0);
  EXPECT_EQ(Entry(0), Padded("important"));
  EXPECT_EQ(EntryAttr(0), 4);
  EXPECT_EQ(Entry(1), Padded("important running"));
  // While it runs, an important entry looks like any other running one; the red 4 is used only
  // outside its time.
  EXPECT_EQ(EntryAttr(1), 0x10F);
  EXPECT_EQ(EntryAttr(2), 15);
}

TEST_F(SchedulePanelTest, TenEntriesForTodayShowTheFirstNine) {
  std::string lines;
  for (int n = 1; n <= 10; n++) lines += "09/21,entry " + std::to_string(n) + "\n";
  Schedule(lines);
  DrawSchedulePanel(X, Y, home.path, At(10, 30), 0);
  for (int n = 0; n < 9; n++) EXPECT_EQ(Entry(n), Padded("entry " + std::to_string(n + 1)));
  // Row Y + 10 is where a tenth entry would land.
  EXPECT_EQ(ScreenText(Y + 10, X + 1, X + 29), std::string(29, ' '));
}

// At 10:30 an entry from 01:00 to 02:00 would be over if it were today's. For the other days the
// time is not looked at. 2026-09-22 is a Tuesday, so the weekday line falls on tomorrow too.
TEST_F(SchedulePanelTest, TomorrowAndTheDayAfterShowAllTheirEntriesWhateverTheTimes) {
  Schedule(
      "09/21,today\n"
      "09/22@01:00-02:00,tomorrow early\n"
      "tue@05:00,every tuesday\n"
      "2026/09/23@09:00,the day after\n");
  DrawSchedulePanel(X, Y, home.path, At(10, 30), 1);
  EXPECT_EQ(Entry(0), Padded("tomorrow early"));
  EXPECT_EQ(Entry(1), Padded("every tuesday"));
  EXPECT_EQ(Entry(2), Padded(""));
  EXPECT_EQ(ScreenText(Y, X + 3, X + 16), SJ(" 明 日 の予定 "));
  DrawSchedulePanel(X, Y, home.path, At(10, 30), 2);
  EXPECT_EQ(Entry(0), Padded("the day after"));
  EXPECT_EQ(Entry(1), Padded(""));
  EXPECT_EQ(ScreenText(Y, X + 3, X + 16), SJ(" 明後日の予定 "));
}

// The start minute belongs to the appointment and the end minute does not: 10:30-10:31 runs at
// 10:30 and is gone at 10:31. The entry with only a start goes at 10:31 as well, which leaves the
// panel empty.
TEST_F(SchedulePanelTest, AppointmentsEndAndStartOnTheMinute) {
  Schedule("09/21@10:30-10:31,one minute\n09/21@10:31,soon\n");
  DrawSchedulePanel(X, Y, home.path, At(10, 29), 0);
  EXPECT_EQ(Entry(0), Padded("one minute"));
  EXPECT_EQ(EntryAttr(0), 15);
  DrawSchedulePanel(X, Y, home.path, At(10, 30), 0);
  EXPECT_EQ(EntryAttr(0), 0x10F);
  EXPECT_EQ(Entry(1), Padded("soon"));
  DrawSchedulePanel(X, Y, home.path, At(10, 31), 0);
  EXPECT_EQ(Entry(0), Padded(""));
}

// Both texts are 40 bytes, short enough to be whole in the cache, so the cut is the panel's own.
// The character after 28 a's would need columns 29 and 30 and is left out, with a blank in its
// place.
TEST_F(SchedulePanelTest, TextsAreCutAt29BytesWithoutSplittingACharacter) {
  std::string split = std::string(28, 'a') + SJ("漢") + std::string(10, 'b');
  std::string single = std::string(29, 'c') + SJ("漢") + std::string(9, 'd');
  Schedule("09/21," + split + "\n09/21," + single + "\n");
  DrawSchedulePanel(X, Y, home.path, At(10, 30), 0);
  EXPECT_EQ(Entry(0), std::string(28, 'a') + " ");
  EXPECT_EQ(Entry(1), std::string(29, 'c'));
}

TEST_F(SchedulePanelTest, TheInsideIsClearedAndTheTitleDrawnInTheCallersAttribute) {
  Schedule("09/21,x\n");
  // Fills all nine entry rows first, so that blank rows afterwards show they were cleared by the
  // drawing.
  for (int row = Y + 1; row <= Y + 9; row++) {
    GotoXY(X + 1, row);
    ConsolePrintf("%s", std::string(29, '#').c_str());
  }
  SetAttribute(14);
  DrawSchedulePanel(X, Y, home.path, At(10, 30), 0);
  EXPECT_EQ(ScreenText(Y, X + 3, X + 16), SJ(" 今 日 の予定 "));
  EXPECT_EQ(CellAt(X + 3, Y).attr, 14);
  EXPECT_EQ(Entry(0), Padded("x"));
  for (int n = 1; n < 9; n++) EXPECT_EQ(Entry(n), Padded(""));
  int x1, y1, x2, y2;
  GetWindow(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1 + y1 + x2 + y2, 1 + 1 + 80 + 25);
}

// Schedule is not called, so there is no cache file. The result is 1, and the window must be the
// whole 80 by 25 screen again on this way out too.
TEST_F(SchedulePanelTest, WithoutACacheOnlyTheTitleIsDrawn) {
  EXPECT_EQ(DrawSchedulePanel(X, Y, home.path, At(10, 30), 0), 1);
  EXPECT_EQ(ScreenText(Y, X + 3, X + 16), SJ(" 今 日 の予定 "));
  EXPECT_EQ(Entry(0), Padded(""));
  int x1, y1, x2, y2;
  GetWindow(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1 + y1 + x2 + y2, 1 + 1 + 80 + 25);
}

TEST_F(SchedulePanelTest, ATrailingPieceOfTheCacheIsNotRead) {
  Schedule("09/21,x\n");
  std::string cache = home.Read("QX3YOTEI.TMP");
  // A record is 94 bytes, so the 93 added are one byte short of a second one.
  home.Write("QX3YOTEI.TMP", cache + cache.substr(0, 93));
  DrawSchedulePanel(X, Y, home.path, At(10, 30), 0);
  EXPECT_EQ(Entry(0), Padded("x"));
  EXPECT_EQ(Entry(1), Padded(""));
}

}  // namespace
