// The month calendar panel: a grid of six weeks, Sundays and holidays in red, today reversed.
#include "launcher/calendar.h"

#include "machine/sjis.h"
#include "machine/text_console.h"
#include "schedule/day_table.h"
#include "screen/attributes.h"
#include "screen/rect.h"

namespace {

constexpr int GRID_CELLS = 41;   // every cell a month can use, so a short month blanks a long one
constexpr int CELLS_PER_ROW = 7;
constexpr int FIRST_CELL_COLUMN = 3;
constexpr int FIRST_CELL_ROW = 4;

// The cursor position of the grid: cells already printed in the current week row.
struct GridCursor {
  int row = FIRST_CELL_ROW;
  int cellsInRow = 0;
};

void StartCell(GridCursor& grid) {
  if (grid.cellsInRow == CELLS_PER_ROW) {
    grid.row++;
    grid.cellsInRow = 0;
    GotoXY(FIRST_CELL_COLUMN, grid.row);
  }
  grid.cellsInRow++;
}

}  // namespace

void HolidayColour(int year, int month, int day, int weekday, const HolidayCalendar& holidays) {
  SetAttribute(weekday == 0 || holidays.IsHoliday(year, month, day) ? ATTR_RED : ATTR_NORMAL);
}

void DrawCalendar(int x, int y, int year, int month, int todayYear, int todayMonth, int todayDay,
                  const HolidayCalendar& holidays) {
  SetWindow(CalendarWindow(x, y));
  GotoXY(5, 1);
  SetAttribute(ATTR_NORMAL);
  ConsolePrintf(SJ(" カレンダー %4d年%2d月 "), year, month);
  GotoXY(3, 3);
  SetAttribute(ATTR_RED);
  ConsolePrintf("Sun");
  SetAttribute(ATTR_NORMAL);
  ConsolePrintf(" Mon Tue Wed Thu Fri Sat");

  int firstWeekday = WeekdayOf(year, month, 1);
  GotoXY(FIRST_CELL_COLUMN, FIRST_CELL_ROW);
  GridCursor grid;
  int cells = 0;
  for (; cells < firstWeekday; cells++) {
    StartCell(grid);
    StdoutPrintf("    ");
  }
  int length = DaysInMonth(year, month);
  for (int day = 1; day <= length; day++, cells++) {
    StartCell(grid);
    HolidayColour(year, month, day, (firstWeekday + day - 1) % CELLS_PER_ROW, holidays);
    if (year == todayYear && month == todayMonth && day == todayDay) {
      SetAttribute((GetAttribute() & 0xFF) | ATTR_REVERSE);
    }
    StdoutPrintf(" ");
    ConsolePrintf("%2d", day);
    StdoutPrintf(" ");
  }
  for (; cells < GRID_CELLS; cells++) {
    StartCell(grid);
    StdoutPrintf("    ");
  }
  SetAttribute(ATTR_NORMAL);
  FullScreenWindow();
}
