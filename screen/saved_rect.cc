// Saving and restoring the screen under a box, with the memory taken just for that time.
#include "screen/saved_rect.h"

#include <new>

bool SaveScreenRect(SavedRect& saved, const Rect& rect) {
  saved.cells.reset(new (std::nothrow) uint8_t[RectBytes(rect.x1, rect.y1, rect.x2, rect.y2)]);
  if (!saved.cells) return false;
  saved.rect = rect;
  SaveRect(rect.x1, rect.y1, rect.x2, rect.y2, saved.cells.get());
  return true;
}

void RestoreScreenRect(SavedRect& saved) {
  if (!saved.cells) return;
  const Rect& r = saved.rect;
  RestoreRect(r.x1, r.y1, r.x2, r.y2, saved.cells.get());
  saved.cells.reset();
}
