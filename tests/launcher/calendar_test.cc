// The month calendar: the grid of 41 cells, Sundays and the holidays of Japan in red, today reversed.
#include "launcher/calendar.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "machine/headless.h"
#include "machine/text_console.h"

namespace {

constexpr int X = 50;
constexpr int Y = 4;

// Screen position of grid cell `index` (0-40): its first column and its row.
int CellColumn(int index) { return X + 2 + 4 * (index % 7); }
int CellRow(int index) { return Y + 3 + index / 7; }

struct MonthCase {
  int year;
  int month;
  int firstWeekday;
  int length;
  std::set<int> redDays;   // Sundays and holidays by the law of that year
};

// The calendar as drawn for a month other than today's.
void DrawMonth(int year, int month) {
  StartHeadless();
  DrawCalendar(X, Y, year, month, 1990, 1, 1, HolidayCalendar());
}

TEST(DrawCalendar, MonthsShowTheirDaysUnderTheirWeekdaysWithSundaysAndHolidaysInRed) {
  const MonthCase cases[] = {
      {1997, 9, 1, 30, {7, 14, 15, 21, 23, 28}},          // 15th and 23rd holidays, 16th and 24th white
      {1996, 9, 0, 30, {1, 8, 15, 16, 22, 23, 29}},       // the 15th a Sunday, so the Monday 16th too
      {1997, 11, 6, 30, {2, 3, 9, 16, 23, 24, 30}},       // the 23rd a Sunday, so the Monday 24th too
      {1997, 5, 4, 31, {3, 4, 5, 11, 18, 25}},            // the 6th a Tuesday stays white
      {1998, 2, 0, 28, {1, 8, 11, 15, 22}},
      {1997, 3, 6, 31, {2, 9, 16, 20, 23, 30}},
      {2026, 9, 2, 30, {6, 13, 20, 21, 22, 23, 27}},      // the 22nd a citizens' holiday
      {2026, 5, 5, 31, {3, 4, 5, 6, 10, 17, 24, 31}},     // the 6th for the Sunday 3rd
      {2026, 12, 2, 31, {6, 13, 20, 27}},                 // 12/23 no longer a holiday
      {2027, 1, 5, 31, {1, 3, 10, 11, 17, 24, 31}},       // the 11th Coming of Age Day
      {2027, 3, 1, 31, {7, 14, 21, 22, 28}},              // equinox on a Sunday, the 22nd for it
  };
  for (const MonthCase& c : cases) {
    DrawMonth(c.year, c.month);
    std::string story = std::to_string(c.year) + "/" + std::to_string(c.month);
    EXPECT_EQ(ScreenText(Y + 2, X + 2, X + 28), "Sun Mon Tue Wed Thu Fri Sat") << story;
    EXPECT_EQ(CellAt(X + 2, Y + 2).attr, 4) << story;
    EXPECT_EQ(CellAt(X + 6, Y + 2).attr, 15) << story;
    for (int index = 0; index < c.firstWeekday; index++) {
      EXPECT_EQ(ScreenText(CellRow(index), CellColumn(index), CellColumn(index) + 3), "    ") << story;
    }
    for (int day = 1; day <= c.length; day++) {
      int index = c.firstWeekday + day - 1;
      char number[5];
      std::snprintf(number, sizeof number, " %2d ", day);
      EXPECT_EQ(ScreenText(CellRow(index), CellColumn(index), CellColumn(index) + 3), number) << story << "/" << day;
      uint16_t colour = c.redDays.count(day) ? 4 : 15;
      EXPECT_EQ(CellAt(CellColumn(index) + 1, CellRow(index)).attr, colour) << story << "/" << day;
      EXPECT_EQ(CellAt(CellColumn(index) + 2, CellRow(index)).attr, colour) << story << "/" << day;
    }
    for (int index = c.firstWeekday + c.length; index < 41; index++) {
      EXPECT_EQ(ScreenText(CellRow(index), CellColumn(index), CellColumn(index) + 3), "    ") << story;
    }
  }
}

TEST(DrawCalendar, TitleStandsOnTheFrameWithYearAndMonth) {
  DrawMonth(1997, 9);
  EXPECT_EQ(ScreenRowUtf8(Y).substr(X + 3), " カレンダー 1997年 9月 " + std::string(30 - 3 - 23, ' '));
  int x1, y1, x2, y2;
  GetWindow(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1 + y1 + x2 + y2, 1 + 1 + 80 + 25);
  EXPECT_EQ(GetAttribute(), 15);
}

TEST(DrawCalendar, SixRowMonthFillsTheLastRowsAndAShortMonthBlanksThem) {
  StartHeadless();
  GotoXY(CellColumn(41), CellRow(41));
  ConsolePrintf("XXXX");
  DrawCalendar(X, Y, 1997, 3, 1990, 1, 1, HolidayCalendar());
  EXPECT_EQ(ScreenText(CellRow(36), CellColumn(36), CellColumn(36) + 3), " 31 ");   // cells 6 to 36
  DrawCalendar(X, Y, 1998, 2, 1990, 1, 1, HolidayCalendar());
  EXPECT_EQ(ScreenText(CellRow(27), CellColumn(27), CellColumn(27) + 3), " 28 ");   // four full rows
  EXPECT_EQ(ScreenText(CellRow(28), X + 2, X + 29), std::string(28, ' '));
  EXPECT_EQ(ScreenText(CellRow(35), X + 2, X + 25), std::string(24, ' '));
  EXPECT_EQ(ScreenText(CellRow(41), CellColumn(41), CellColumn(41) + 3), "XXXX");    // the 42nd cell is never printed
}

TEST(DrawCalendar, TodayShowsReversedInItsOwnColourOnlyOnItsDigits) {
  struct TodayCase {
    int day;
    uint16_t digits;
  };
  const TodayCase cases[] = {{15, 0x204}, {16, 0x20F}, {7, 0x204}};
  for (const TodayCase& c : cases) {
    StartHeadless();
    DrawCalendar(X, Y, 1997, 9, 1997, 9, c.day, HolidayCalendar());
    int index = 1 + c.day - 1;
    EXPECT_EQ(CellAt(CellColumn(index) + 1, CellRow(index)).attr, c.digits) << c.day;
    EXPECT_EQ(CellAt(CellColumn(index) + 2, CellRow(index)).attr, c.digits) << c.day;
    EXPECT_EQ(CellAt(CellColumn(index), CellRow(index)).attr, CONSOLE_OWN_ATTRIBUTE) << c.day;
    EXPECT_EQ(CellAt(CellColumn(index) + 3, CellRow(index)).attr, CONSOLE_OWN_ATTRIBUTE) << c.day;
  }
}

TEST(DrawCalendar, AnotherMonthShowsNoReversedCell) {
  StartHeadless();
  DrawCalendar(X, Y, 1997, 10, 1997, 9, 16, HolidayCalendar());
  for (int row = Y + 3; row <= Y + 8; row++) {
    for (int column = X + 2; column <= X + 29; column++) EXPECT_EQ(CellAt(column, row).attr & 0x200, 0);
  }
}

TEST(DrawCalendar, BlanksOfTheGridAreInTheConsolesOwnAttribute) {
  StartHeadless();
  SetAttribute(0x204);
  DrawCalendar(X, Y, 1997, 9, 1990, 1, 1, HolidayCalendar());
  EXPECT_EQ(CellAt(CellColumn(0), CellRow(0)).attr, CONSOLE_OWN_ATTRIBUTE);
  EXPECT_EQ(CellAt(CellColumn(40) + 3, CellRow(40)).attr, CONSOLE_OWN_ATTRIBUTE);
}

TEST(HolidayColour, RedForSundaysAndHolidaysWhiteOtherwise) {
  StartHeadless();
  HolidayColour(2026, 9, 22, 2, HolidayCalendar());
  EXPECT_EQ(GetAttribute(), 4);
  HolidayColour(1997, 9, 16, 2, HolidayCalendar());
  EXPECT_EQ(GetAttribute(), 15);
  HolidayColour(1997, 9, 28, 0, HolidayCalendar());
  EXPECT_EQ(GetAttribute(), 4);
}

}  // namespace
