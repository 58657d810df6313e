// Ruled frames that leave the window set to themselves, and the red one-line message box.
#include "screen/frame.h"

#include <cstring>
#include <string>

#include "machine/keyboard.h"
#include "machine/text_console.h"
#include "screen/attributes.h"
#include "screen/saved_rect.h"

void DrawFrame(int x1, int y1, int x2, int y2, uint16_t attr) {
  SetWindow(x1, y1, x2, y2);
  ClearWindow();
  // One row taller, so that the bottom-right corner moves the cursor off the frame, not scroll it.
  SetWindow(x1, y1, x2, y2 + 1);
  SetDoubleByte(false);
  SetAttribute(attr);
  int inner = x2 - x1 - 1;
  std::string line(inner > 0 ? inner : 1, static_cast<char>(FRAME_HORIZONTAL));
  GotoXY(1, 1);
  ConsolePrintf("%c%s%c", FRAME_TOP_LEFT, line.c_str(), FRAME_TOP_RIGHT);
  GotoXY(1, y2 - y1 + 1);
  ConsolePrintf("%c%s%c", FRAME_BOTTOM_LEFT, line.c_str(), FRAME_BOTTOM_RIGHT);
  for (int row = 2; row <= y2 - y1; ++row) {
    GotoXY(1, row);
    ConsolePrintf("%c", FRAME_VERTICAL);
    GotoXY(x2 - x1 + 1, row);
    ConsolePrintf("%c", FRAME_VERTICAL);
  }
  SetAttribute(ATTR_NORMAL);
  SetDoubleByte(true);
  SetWindow(x1, y1, x2, y2);
}

void ShowMessage(int x, int y, const char* text) {
  int len = static_cast<int>(std::strlen(text));
  Rect box = {x, y, x + len + 1, y + 2};
  if (box.x2 > SCREEN_COLUMNS) box.x2 = SCREEN_COLUMNS;
  SavedRect saved;
  if (!SaveScreenRect(saved, box)) return;
  // A box opened over a list goes on drawing in its own window after the message.
  Rect window{};
  GetWindow(&window.x1, &window.y1, &window.x2, &window.y2);
  uint16_t attr = GetAttribute();
  DrawFrame(box, FRAME_RED);
  GotoXY(2, 2);
  ConsolePrintf("%s", text);
  FullScreenWindow();
  ReadKey();
  RestoreScreenRect(saved);
  SetWindow(window.x1, window.y1, window.x2, window.y2);
  SetAttribute(attr);
}
