// Where the editor's list stands, which its loop moves and its find sets.
#pragma once
#include "schedule_file/line_window.h"

// Where the list stands: the block of the window, the slot on the first row, the cursor's row.
struct ListPosition {
  int block = 0;
  int top = 0;
  int cursor = 0;
};

// The line of the file under the cursor.
inline int EntryIndex(const ListPosition& p) { return p.block * BLOCK_LINES + p.top + p.cursor; }
