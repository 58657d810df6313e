// Saving and restoring the screen under a box, with the memory taken just for that time.
#include "launcher/saved_rect.h"

#include <new>

#include "machine/text_console.h"

bool SaveScreenRect(SavedRect& saved, int x1, int y1, int x2, int y2) {
  saved.cells.reset(new (std::nothrow) uint8_t[RectBytes(x1, y1, x2, y2)]);
  if (!saved.cells) return false;
  saved.x1 = x1;
  saved.y1 = y1;
  saved.x2 = x2;
  saved.y2 = y2;
  SaveRect(x1, y1, x2, y2, saved.cells.get());
  return true;
}

void RestoreScreenRect(SavedRect& saved) {
  RestoreRect(saved.x1, saved.y1, saved.x2, saved.y2, saved.cells.get());
  saved.cells.reset();
}
