// Showing and taking away the busy box.
#include "planedt/busy_box.h"

#include "machine/backend.h"
#include "machine/text_console.h"
#include "screen/frame.h"

BusyBox ShowBusyBox(int x1, int y1, int x2, int y2, const char* text) {
  BusyBox box{x1, y1, x2, y2, std::vector<uint8_t>(RectBytes(x1, y1, x2, y2))};
  SaveRect(x1, y1, x2, y2, box.covered.data());
  DrawFrame(x1, y1, x2, y2, 4);
  GotoXY(2, 2);
  SetAttribute(0x10F);
  ConsolePrintf("%s", text);
  SetAttribute(15);
  // The work that follows reads no key, so the box is sent to the display now.
  ActiveBackend().present();
  return box;
}

void HideBusyBox(const BusyBox& box) {
  RestoreRect(box.x1, box.y1, box.x2, box.y2, box.covered.data());
  SetWindow(1, 1, SCREEN_COLUMNS, SCREEN_ROWS);
}
