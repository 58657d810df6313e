// Mouse targets of the launcher's yes/no questions: which of the two choices a cell shows.
#pragma once
#include <string_view>

#include "screen/rect.h"

// The blanks between the two choices, as drawn.
constexpr std::string_view CHOICE_GAP = "  ";

enum ChoiceTarget { CHOICE_NONE = -1, CHOICE_YES = 0, CHOICE_NO = 1 };

// `yes` drawn at window position (x, y) of `window` and `no` after CHOICE_GAP, a Shift-JIS byte
// a cell: the choice the cell (column, row) shows.
ChoiceTarget ChoiceAt(const Rect& window, int x, int y, std::string_view yes, std::string_view no, int column,
                      int row);
