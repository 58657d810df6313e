// Where the parts of the launcher's main screen stand: the one set of numbers that drawing them
// and finding what a click hits both use.
#pragma once
#include "screen/rect.h"

// The panel frames of the title bar's screen.
constexpr Rect PAGE_FRAME = {1, 4, 4, 15};
constexpr Rect MENU_FRAME = {4, 4, 49, 24};
constexpr Rect CALENDAR_FRAME = {50, 4, 80, 13};
constexpr Rect SCHEDULE_FRAME = {50, 14, 80, 24};

// The menu list is drawn with its page column at (MENU_LIST_X, MENU_LIST_Y), the calendar at
// (CALENDAR_X, CALENDAR_Y).
constexpr int MENU_LIST_X = PAGE_FRAME.x1;
constexpr int MENU_LIST_Y = PAGE_FRAME.y1;
constexpr int CALENDAR_X = CALENDAR_FRAME.x1;
constexpr int CALENDAR_Y = CALENDAR_FRAME.y1;

// The menu list drawn at (x, y): the page labels in one window, the page title and the entries in
// the window beside it; positions inside them are window positions.
constexpr Rect PageColumnWindow(int x, int y) { return {x, y, x + 3, y + 11}; }
constexpr Rect EntryListWindow(int x, int y) { return {x + 3, y, x + 49, y + 20}; }
constexpr int PAGE_LABEL_X = 2;
constexpr int PAGE_LABEL_WIDTH = 2;   // one full-width digit
constexpr int PageLabelY(int page) { return page + 2; }
constexpr int ENTRY_X = 3;
constexpr int ENTRY_WIDTH = 42;       // "1. " and the title's 39 columns
constexpr int EntryY(int entry) { return 2 * entry + 3; }

// The hint of the editor's key on the bottom line, shown when the editor is there.
constexpr int EDITOR_HINT_X = 3;
constexpr int EDITOR_HINT_Y = 25;
constexpr const char* EDITOR_HINT = "F･1 予定編集";
// What the launcher tells on the bottom line stands after the hint, with a blank between.
constexpr int BOTTOM_NOTICE_X = EDITOR_HINT_X + 14;
