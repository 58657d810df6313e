// Finding the part of the main screen under a cell, from the layout the screen is drawn with.
#include "launcher/main_targets.h"

#include <cstring>

#include "launcher/calendar.h"
#include "launcher/main_layout.h"
#include "launcher/menu_config.h"
#include "machine/sjis.h"
#include "screen/cell_target.h"

MainTarget MainTargetAt(int column, int row, bool editorPresent) {
  Rect entries = EntryListWindow(MENU_LIST_X, MENU_LIST_Y);
  for (int entry = 0; entry < ENTRIES_PER_PAGE; ++entry) {
    if (CellOnSpan(entries, ENTRY_X, EntryY(entry), ENTRY_WIDTH, column, row)) return {MAIN_ENTRY, entry};
  }
  Rect labels = PageColumnWindow(MENU_LIST_X, MENU_LIST_Y);
  for (int page = 0; page < PAGE_COUNT; ++page) {
    if (CellOnSpan(labels, PAGE_LABEL_X, PageLabelY(page), PAGE_LABEL_WIDTH, column, row)) return {MAIN_PAGE_LABEL, page};
  }
  int hintWidth = static_cast<int>(std::strlen(SJ(EDITOR_HINT)));   // a Shift-JIS byte a cell
  if (editorPresent && CellOnSpan(WHOLE_SCREEN, EDITOR_HINT_X, EDITOR_HINT_Y, hintWidth, column, row)) return {MAIN_EDITOR_HINT, 0};
  if (CellInRect(MENU_FRAME, column, row)) return {MAIN_MENU, 0};
  if (CellInRect(CalendarWindow(CALENDAR_X, CALENDAR_Y), column, row)) return {MAIN_CALENDAR, 0};
  return {};
}
