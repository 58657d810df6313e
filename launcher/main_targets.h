// Mouse targets of the launcher's main screen: which entry, page label, panel or hint a cell shows.
#pragma once

enum MainTargetKind {
  MAIN_NOTHING,
  MAIN_ENTRY,        // an entry's line; `index` is the entry, 0-8
  MAIN_PAGE_LABEL,   // a label of the page column; `index` is the page, 0-9
  MAIN_MENU,         // elsewhere over the menu frame
  MAIN_CALENDAR,
  MAIN_EDITOR_HINT,  // the editor's key hint on the bottom line
};

struct MainTarget {
  MainTargetKind kind = MAIN_NOTHING;
  int index = 0;
};

// What the cell (column, row) of the main screen shows; the hint counts only when it is drawn.
MainTarget MainTargetAt(int column, int row, bool editorPresent);
