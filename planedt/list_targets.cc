// Finding the row or command under a cell from the list screen's own layout.
#include "planedt/list_targets.h"

#include <cstring>

#include "machine/sjis.h"
#include "planedt/list_screen.h"
#include "screen/cell_target.h"

int ListRowAt(int column, int row) {
  for (int listRow = 0; listRow < LIST_ROWS; ++listRow) {
    for (const Rect& frame : RowFramesAt(ListRowTop(listRow)).frames) {
      if (CellInRect(frame, column, row)) return listRow;
    }
  }
  return -1;
}

KeyCode CommandBarKeyAt(int column, int row) {
  for (const CommandBarItem& item : COMMAND_BAR_ITEMS) {
    int width = static_cast<int>(std::strlen(SJ(item.label)));   // a Shift-JIS byte a cell
    // " a.追加 " is 8 bytes from column 3, so it takes columns 3 to 10; 11 and 12 belong to no item.
    if (CellOnSpan(WHOLE_SCREEN, item.x, COMMAND_BAR_Y, width, column, row)) return CharKey(static_cast<uint8_t>(item.key));
  }
  return 0;
}

KeyCode ListKeyOfMouse(const MouseEvent& event, int& clickedRow) {
  clickedRow = -1;
  int listRow = ListRowAt(event.column, event.row);
  // The wheel leaves `clickedRow` at -1.
  if (IsWheel(event)) return listRow >= 0 ? (WheelStep(event) < 0 ? KC_UP : KC_DOWN) : 0;
  if (!IsClick(event)) return 0;
  if (listRow < 0) return CommandBarKeyAt(event.column, event.row);
  // Set for a double click too, so RETURN comes with the row it is meant for.
  clickedRow = listRow;
  return event.doubleClick ? KC_RETURN : 0;
}
