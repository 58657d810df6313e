// The coming schedule: the dated entries of the cache's 19 days, day by day, in a box over the
// menu, until a key is pressed.
#include "launcher/upcoming.h"

#include <vector>

#include "launcher/main_screen.h"
#include "launcher/schedule_cache.h"
#include "machine/clock.h"
#include "machine/keyboard.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "schedule/day_table.h"
#include "screen/attributes.h"
#include "screen/frame.h"

namespace {

constexpr int LIST_ROWS = 19;
constexpr size_t LIST_TEXT_BYTES = 38;

// Prints the dated entries of day offset `k` from row `line` on, while rows are left; the rows
// used, at least one ("none" when the day has no entry).
int ListDay(const std::vector<ScheduleRecord>& records, int k, int line) {
  int used = 0;
  for (size_t taken = 0; taken < records.size() && line + used < LIST_ROWS; taken++) {
    const ScheduleRecord& record = records[taken];
    std::string_view text = RecordText(record);
    text = text.substr(0, SjisCutLength(text, LIST_TEXT_BYTES));
    if (record.day != k || record.kind == RECORD_WEEKDAY) continue;
    GotoXY(8, line + used + 2);
    ConsolePuts(text);
    used++;
  }
  if (used == 0) {
    GotoXY(8, line + 2);
    ConsolePrintf("%s", SJ("なし"));
    used = 1;
  }
  return used;
}

}  // namespace

int ShowUpcoming(int x, int y, const std::string& home) {
  DateTime today = ReadDateTime();
  std::vector<ScheduleRecord> records;
  auto keep = [&](const ScheduleRecord& record) {
    records.push_back(record);
    return true;
  };
  if (!ReadScheduleCache(home, keep)) return 1;
  DrawFrame(x, y, x + 45, y + 20, FRAME_GREEN);
  GotoXY(4, 1);
  ConsolePrintf("%s", SJ(" 今後の予定 "));
  for (int line = 0, k = 0; line < LIST_ROWS; k++) {
    CalendarDate date = DatePlusDays(today.year, today.month, today.day, k);
    GotoXY(2, line + 2);
    ConsolePrintf("%2d/%02d", date.month, date.day);
    line += ListDay(records, k, line);
  }
  FullScreenWindow();
  while (!KeyAvailable()) DrawClock(55, 2);
  ReadKey();
  DrawFrame(x, y, x + 45, y + 20, FRAME_CYAN);
  FullScreenWindow();
  return 0;
}
