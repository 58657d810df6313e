// Telling a double click from two clicks.
#include "machine/mouse_event.h"

// A third press in a row starts a new pair, so a triple click is a double click and a click.
void MarkDoubleClick(ClickHistory& history, MouseEvent& event) {
  if (!IsClick(event)) return;
  const MouseEvent& last = history.press;
  event.doubleClick = history.open && last.column == event.column && last.row == event.row &&
                      event.timeMs - last.timeMs <= DOUBLE_CLICK_MS;
  history.open = !event.doubleClick;
  history.press = event;
}
