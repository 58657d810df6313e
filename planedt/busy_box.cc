// Showing and taking away the busy box.
#include "planedt/busy_box.h"

#include "machine/keyboard.h"
#include "machine/text_console.h"
#include "screen/attributes.h"
#include "screen/frame.h"

BusyBox ShowBusyBox(int x1, int y1, int x2, int y2, const char* text) {
  BusyBox box;
  if (!SaveScreenRect(box.covered, {x1, y1, x2, y2})) return box;
  DrawFrame(x1, y1, x2, y2, FRAME_RED);
  GotoXY(2, 2);
  SetAttribute(ATTR_BLINK);
  ConsolePrintf("%s", text);
  SetAttribute(ATTR_NORMAL);
  // The work that follows reads no key, so the box is sent to the display now.
  PresentScreen();
  return box;
}

void HideBusyBox(BusyBox& box) {
  RestoreScreenRect(box.covered);
  FullScreenWindow();
}
