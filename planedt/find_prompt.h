// The editor's find on line 25: the text asked for in a one-line field, the word when no line
// holds it, and where the list stands to show the line found.
#pragma once
#include <string>

#include "planedt/list_position.h"

// The longest text the field takes: that of an entry.
constexpr int FIND_TEXT_BYTES = 64;

// Asks for the text to find, the field holding `text` (the last one) to start with. True with the
// new text in `text` after Return; false after ESC or for an empty text (`text` is then as it
// was). The command bar is drawn again either way.
bool AskFindText(std::string& text);

// Tells that no line holds `text`, until a key is pressed.
void ReportNotFound(const std::string& text);

// The position with the cursor on `line` (below `lineCount`): the cursor alone moves when the line
// is on one of the rows shown at `current`; otherwise the line comes to the top row, or as far up
// as the file's end lets it, which the last row never passes.
ListPosition PositionShowing(const ListPosition& current, int line, int lineCount);
