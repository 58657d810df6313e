// The day panel: the entries of today, tomorrow or the day after from the schedule cache, with
// today's running appointments blinking and its past ones left out.
#include "launcher/schedule_panel.h"

#include <cstdio>

#include "launcher/schedule_cache.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "screen/attributes.h"
#include "screen/rect.h"

namespace {

constexpr int PANEL_ENTRIES = 9;
constexpr size_t PANEL_TEXT_BYTES = 29;

bool Before(int hour, int minute, int limitHour, int limitMinute) {
  return hour < limitHour || (hour == limitHour && minute < limitMinute);
}

// Whether the record shows in the panel of `selplan` at h:m; `running` is set for one of today's
// appointments under way.
bool Shows(const ScheduleRecord& record, int selplan, int hour, int minute, bool* running) {
  *running = false;
  if (selplan == 1 || selplan == 2) return record.day == selplan;
  if (selplan != 0 || record.day != 0) return false;
  if (record.endHour != -1) {
    if (!Before(hour, minute, record.endHour, record.endMinute)) return false;
    *running = !Before(hour, minute, record.startHour, record.startMinute);
    return true;
  }
  if (record.startHour != -1) return Before(hour, minute, record.startHour, record.startMinute);
  return true;
}

}  // namespace

int DrawSchedulePanel(int x, int y, const std::string& home, const DateTime& time, int selplan) {
  SetWindow(x + 1, y + 1, x + 29, y + 9);
  ClearWindow();
  SetWindow(x, y, x + 30, y + 10);
  GotoXY(4, 1);
  const char* title = selplan == 0 ? " 今 日 の予定 " : selplan == 1 ? " 明 日 の予定 " : " 明後日の予定 ";
  ConsolePrintf("%s", SJ(title));

  SetAttribute(ATTR_NORMAL);
  int shown = 0;
  bool cached = ReadScheduleCache(home, [&](const ScheduleRecord& record) {
    std::string_view text = RecordText(record);
    text = text.substr(0, SjisCutLength(text, PANEL_TEXT_BYTES));
    SetAttribute(record.importance == 1 ? ATTR_RED : ATTR_NORMAL);
    bool running = false;
    if (!Shows(record, selplan, time.hour, time.minute, &running)) return true;
    if (running) SetAttribute(ATTR_BLINK);
    GotoXY(2, shown + 2);
    ConsolePuts(text);
    if (running) SetAttribute(ATTR_NORMAL);
    return ++shown < PANEL_ENTRIES;
  });
  FullScreenWindow();
  return cached ? 0 : 1;
}
