// The text screen: an 80 x 25 grid of cells (a byte and a 16-bit attribute) with a window, a
// cursor, the current attribute, formatted printing, rectangle save and restore, the cursor shape,
// the text mode and the double-byte switch. A double-byte Shift-JIS character is a lead cell and
// a trail cell side by side; with the switch off every byte printed is one single-byte cell.
#pragma once
#include <cstdint>
#include <string_view>

constexpr int SCREEN_COLUMNS = 80;
constexpr int SCREEN_ROWS = 25;

// The console's own attribute: what text printed through standard output shows in.
constexpr uint16_t CONSOLE_OWN_ATTRIBUTE = 0x0F;

enum CellKind : uint8_t { CELL_SINGLE = 0, CELL_LEAD = 1, CELL_TRAIL = 2 };

struct Cell {
  uint8_t byte = ' ';
  uint8_t kind = CELL_SINGLE;
  uint16_t attr = CONSOLE_OWN_ATTRIBUTE;
};

enum CursorShape { CURSOR_HIDDEN, CURSOR_UNDERLINE, CURSOR_BLOCK };

// Window in absolute 1-based screen coordinates; positions given later are relative to it.
void SetWindow(int x1, int y1, int x2, int y2);
void GetWindow(int* x1, int* y1, int* x2, int* y2);
// Fills the window with blanks in the current attribute and puts the cursor at (1, 1).
void ClearWindow();
// Blanks from the cursor to the window's right edge, in the current attribute.
void ClearToEndOfLine();
void GotoXY(int x, int y);
int WhereX();
int WhereY();
void SetAttribute(uint16_t attr);
uint16_t GetAttribute();

// Prints at the cursor in the current attribute. After the window's last column the cursor goes
// to the next row; past the window's last row the window scrolls up by one row. "\n" goes to
// column 1 of the next row, "\r" to column 1.
void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsolePuts(std::string_view bytes);
// The same through standard output: at the console cursor, in the console's own attribute.
void StdoutPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Rectangles in absolute coordinates, 4 bytes a cell, row by row.
constexpr int RectBytes(int x1, int y1, int x2, int y2) { return (x2 - x1 + 1) * (y2 - y1 + 1) * 4; }
void SaveRect(int x1, int y1, int x2, int y2, uint8_t* buffer);
void RestoreRect(int x1, int y1, int x2, int y2, const uint8_t* buffer);

void SetCursorShape(CursorShape shape);
CursorShape GetCursorShape();
void SetTextMode(int mode);     // mode 80 is 80 x 25; other codes are only stored
int CurrentTextMode();
void SetDoubleByte(bool on);

// Read-back of the screen, absolute 1-based coordinates.
Cell CellAt(int column, int row);
// The SCREEN_COLUMNS cells of a row (1-based, kept within the screen), for a look at a whole row.
const Cell* ConsoleRow(int row);
// Cursor in absolute coordinates.
void CursorPosition(int* column, int* row);

// Clears the whole screen, resets window, attribute, cursor and switches to their start values.
void ResetConsole();

// A count that grows with every write to a cell of the row (1-based): a display that saw the
// same count has the row as it is.
uint64_t RowWrites(int row);
