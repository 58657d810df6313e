// Mouse targets of the editor's list screen: the framed entry rows and the command bar's items.
#pragma once
#include "machine/key_code.h"
#include "machine/mouse_event.h"

// The list row (0-4) whose frames take the cell, or -1.
int ListRowAt(int column, int row);
// The key of the command bar item on the cell, or 0.
KeyCode CommandBarKeyAt(int column, int row);

// The key a mouse report stands for on the list: the wheel is ↑ or ↓ over the rows, a click on
// an item of the command bar is its letter, a double click on a row is RETURN (edit). A click on a
// row gives 0 but puts its number in `clickedRow`, which is -1 otherwise. 0 for a report on nothing.
KeyCode ListKeyOfMouse(const MouseEvent& event, int& clickedRow);
