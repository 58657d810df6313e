// Finding the part of the main screen under a cell, from the layout the screen is drawn with.
#include "launcher/main_targets.h"

#include <cstring>

#include "launcher/calendar.h"
#include "launcher/main_layout.h"
#include "launcher/menu_config.h"
#include "machine/sjis.h"

namespace {

bool Inside(const Rect& r, int column, int row) {
  return column >= r.x1 && column <= r.x2 && row >= r.y1 && row <= r.y2;
}

// A span of `width` cells from window position (x, y) of the window `w`.
bool OnSpan(const Rect& w, int x, int y, int width, int column, int row) {
  int first = w.x1 + x - 1;
  return row == w.y1 + y - 1 && column >= first && column < first + width;
}

}  // namespace

MainTarget MainTargetAt(int column, int row, bool editorPresent) {
  Rect entries = EntryListWindow(MENU_LIST_X, MENU_LIST_Y);
  for (int entry = 0; entry < ENTRIES_PER_PAGE; ++entry) {
    if (OnSpan(entries, ENTRY_X, EntryY(entry), ENTRY_WIDTH, column, row)) return {MAIN_ENTRY, entry};
  }
  Rect labels = PageColumnWindow(MENU_LIST_X, MENU_LIST_Y);
  for (int page = 0; page < PAGE_COUNT; ++page) {
    if (OnSpan(labels, PAGE_LABEL_X, PageLabelY(page), PAGE_LABEL_WIDTH, column, row)) return {MAIN_PAGE_LABEL, page};
  }
  int hintWidth = static_cast<int>(std::strlen(SJ(EDITOR_HINT)));   // a Shift-JIS byte a cell
  if (editorPresent && OnSpan(WHOLE_SCREEN, EDITOR_HINT_X, EDITOR_HINT_Y, hintWidth, column, row)) return {MAIN_EDITOR_HINT, 0};
  if (Inside(MENU_FRAME, column, row)) return {MAIN_MENU, 0};
  if (Inside(CalendarWindow(CALENDAR_X, CALENDAR_Y), column, row)) return {MAIN_CALENDAR, 0};
  return {};
}
