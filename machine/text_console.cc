// The console grid: window, cursor, attribute and printing with wrap and scroll inside the window.
#include "machine/text_console.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "machine/sjis.h"

namespace {

// Coordinates here are absolute and 1-based. Between calls the cursor stays inside the window,
// because SetWindow homes it, GotoXY clamps it and PutCell wraps it. The initial values double as
// the reset state that ResetConsole assigns.
struct Console {
  Cell cells[SCREEN_ROWS][SCREEN_COLUMNS];
  int winX1 = 1, winY1 = 1, winX2 = SCREEN_COLUMNS, winY2 = SCREEN_ROWS;
  int curX = 1, curY = 1;   // absolute
  uint16_t attr = 0x0F;
  CursorShape shape = CURSOR_UNDERLINE;
  int textMode = 80;
  bool doubleByte = true;
};

Console console;
// Counts of the writes to each row, outside the console so that a reset counts as one more.
uint64_t rowWrites[SCREEN_ROWS] = {};

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Does no range check: callers clamp first or stay within the window, which SetWindow keeps on the
// grid.
Cell& At(int column, int row) { return console.cells[row - 1][column - 1]; }

// The cell for a write, which the row's count records.
Cell& WriteAt(int column, int row) {
  ++rowWrites[row - 1];
  return At(column, row);
}

void ScrollWindowUp(uint16_t attr) {
  // Rows are copied top down, so each one is read before it is overwritten; the other direction
  // would repeat the bottom row through the whole window. Cells beside the window stay put, and a
  // one-row window is just blanked.
  for (int row = console.winY1; row < console.winY2; ++row)
    for (int col = console.winX1; col <= console.winX2; ++col) WriteAt(col, row) = At(col, row + 1);
  for (int col = console.winX1; col <= console.winX2; ++col) WriteAt(col, console.winY2) = Cell{' ', CELL_SINGLE, attr};
}

// Moves the cursor to column 1 of the next window row, scrolling at the window's bottom.
void NewLine(uint16_t attr) {
  console.curX = console.winX1;
  // At the bottom row curY stays as it is, since the scroll has already freed that row.
  if (console.curY < console.winY2) {
    ++console.curY;
  } else {
    ScrollWindowUp(attr);
  }
}

void PutCell(uint8_t byte, CellKind kind, uint16_t attr) {
  WriteAt(console.curX, console.curY) = Cell{byte, kind, attr};
  ++console.curX;
  // The cursor leaves the last column at once, as the console does: printing the window's
  // bottom-right cell scrolls, which is why frames use a window one row taller.
  if (console.curX > console.winX2) NewLine(attr);
}

// Line breaks are tested before lead bytes, and a pair takes both its bytes in one pass. A lead
// byte with no valid trail after it, such as the last byte of the text, becomes a single cell.
void WriteBytes(std::string_view bytes, uint16_t attr) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(bytes[i]);
    if (c == '\n') {
      NewLine(attr);
    } else if (c == '\r') {
      console.curX = console.winX1;
    } else if (console.doubleByte && IsSjisLead(c) && i + 1 < bytes.size() &&
               IsSjisTrail(static_cast<uint8_t>(bytes[i + 1]))) {
      // A double-byte character is never split over two rows.
      if (console.curX == console.winX2 && console.winX2 > console.winX1) NewLine(attr);
      // With the cursor on column 80 of a full-width window, that cell keeps its old content and
      // the pair lands in columns 1 and 2 of the next row. A one-column window gets no early wrap,
      // as no row there could hold both halves.
      PutCell(c, CELL_LEAD, attr);
      PutCell(static_cast<uint8_t>(bytes[++i]), CELL_TRAIL, attr);
    } else {
      PutCell(c, CELL_SINGLE, attr);
    }
  }
}

// The text, formatted into `small` where it fits (a clock or a line needs no allocation), else
// formatted again into `large` at its length.
std::string_view Format(char (&small)[256], std::string& large, const char* format, va_list args) {
  va_list copy;
  // vsnprintf uses up the list it is given, so the first attempt works on a copy and leaves args
  // unread for the second.
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n <= 0) return {};
  // n leaves out the terminating null, so 255 characters still fit and 256 go to the string.
  if (static_cast<size_t>(n) < sizeof small) return std::string_view(small, static_cast<size_t>(n));
  large.assign(static_cast<size_t>(n), '\0');
  std::vsnprintf(large.data(), large.size() + 1, format, args);
  // The view points into the caller's buffers, so both must outlive its use.
  return large;
}

}  // namespace

void SetWindow(int x1, int y1, int x2, int y2) {
  x1 = Clamp(x1, 1, SCREEN_COLUMNS);
  // The right edge is clamped against the corrected left edge, so a window has at least one cell:
  // columns 70 to 60 become 70 to 70.
  x2 = Clamp(x2, x1, SCREEN_COLUMNS);
  y1 = Clamp(y1, 1, SCREEN_ROWS);
  y2 = Clamp(y2, y1, SCREEN_ROWS);
  console.winX1 = x1;
  console.winY1 = y1;
  console.winX2 = x2;
  console.winY2 = y2;
  console.curX = x1;
  console.curY = y1;
}

void GetWindow(int* x1, int* y1, int* x2, int* y2) {
  *x1 = console.winX1;
  *y1 = console.winY1;
  *x2 = console.winX2;
  *y2 = console.winY2;
}

void ClearWindow() {
  for (int row = console.winY1; row <= console.winY2; ++row)
    for (int col = console.winX1; col <= console.winX2; ++col) WriteAt(col, row) = Cell{' ', CELL_SINGLE, console.attr};
  console.curX = console.winX1;
  console.curY = console.winY1;
}

void ClearToEndOfLine() {
  if (console.curX > console.winX2) return;
  for (int col = console.curX; col <= console.winX2; ++col) WriteAt(col, console.curY) = Cell{' ', CELL_SINGLE, console.attr};
}

void GotoXY(int x, int y) {
  // In a window over columns 10 to 20, x = 3 gives 10 + 3 - 1 = 12, and x = 50 stops at 20.
  console.curX = Clamp(console.winX1 + x - 1, console.winX1, console.winX2);
  console.curY = Clamp(console.winY1 + y - 1, console.winY1, console.winY2);
}

int WhereX() { return console.curX - console.winX1 + 1; }
int WhereY() { return console.curY - console.winY1 + 1; }

void SetAttribute(uint16_t attr) { console.attr = attr; }
uint16_t GetAttribute() { return console.attr; }

void ConsolePrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char small[256];
  std::string large;
  std::string_view text = Format(small, large, format, args);
  va_end(args);
  WriteBytes(text, console.attr);
}

void ConsolePuts(std::string_view bytes) { WriteBytes(bytes, console.attr); }

void StdoutPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char small[256];
  std::string large;
  std::string_view text = Format(small, large, format, args);
  va_end(args);
  // Passing the attribute along leaves the current one untouched.
  WriteBytes(text, CONSOLE_OWN_ATTRIBUTE);
}

void SaveRect(int x1, int y1, int x2, int y2, uint8_t* buffer) {
  for (int row = y1; row <= y2; ++row)
    for (int col = x1; col <= x2; ++col) {
      // Positions off the screen repeat the nearest edge cell, so the buffer is filled to its full
      // RectBytes size.
      const Cell& cell = At(Clamp(col, 1, SCREEN_COLUMNS), Clamp(row, 1, SCREEN_ROWS));
      *buffer++ = cell.byte;
      *buffer++ = cell.kind;
      *buffer++ = static_cast<uint8_t>(cell.attr & 0xFF);
      *buffer++ = static_cast<uint8_t>(cell.attr >> 8);
    }
}

void RestoreRect(int x1, int y1, int x2, int y2, const uint8_t* buffer) {
  for (int row = y1; row <= y2; ++row)
    for (int col = x1; col <= x2; ++col) {
      Cell cell{buffer[0], static_cast<uint8_t>(buffer[1] <= CELL_TRAIL ? buffer[1] : uint8_t{CELL_SINGLE}),
                static_cast<uint16_t>(buffer[2] | (buffer[3] << 8))};
      // Advances for off-screen cells too, or the cells after them would be read from the wrong
      // place.
      buffer += 4;
      if (col >= 1 && col <= SCREEN_COLUMNS && row >= 1 && row <= SCREEN_ROWS) WriteAt(col, row) = cell;
    }
}

void SetCursorShape(CursorShape shape) {
  console.shape = shape;
}
CursorShape GetCursorShape() { return console.shape; }
void SetTextMode(int mode) { console.textMode = mode; }
int CurrentTextMode() { return console.textMode; }
void SetDoubleByte(bool on) { console.doubleByte = on; }

Cell CellAt(int column, int row) { return At(Clamp(column, 1, SCREEN_COLUMNS), Clamp(row, 1, SCREEN_ROWS)); }

// Points into the live grid, so later writes show through it.
const Cell* ConsoleRow(int row) { return console.cells[Clamp(row, 1, SCREEN_ROWS) - 1]; }

void CursorPosition(int* column, int* row) {
  *column = Clamp(console.curX, 1, SCREEN_COLUMNS);
  *row = console.curY;
}

void ResetConsole() {
  console = Console{};
  // Counts go up instead of back to zero, where they could later match a number a display had
  // already seen.
  for (uint64_t& writes : rowWrites) ++writes;
}

uint64_t RowWrites(int row) { return rowWrites[Clamp(row, 1, SCREEN_ROWS) - 1]; }
