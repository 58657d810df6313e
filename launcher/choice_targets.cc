// Finding the choice under a cell from the texts and the place the choices are drawn at.
#include "launcher/choice_targets.h"

#include "screen/cell_target.h"

ChoiceTarget ChoiceAt(const Rect& window, int x, int y, std::string_view yes, std::string_view no, int column,
                      int row) {
  int yesWidth = static_cast<int>(yes.size());
  if (CellOnSpan(window, x, y, yesWidth, column, row)) return CHOICE_YES;
  int noX = x + yesWidth + static_cast<int>(CHOICE_GAP.size());
  if (CellOnSpan(window, noX, y, static_cast<int>(no.size()), column, row)) return CHOICE_NO;
  return CHOICE_NONE;
}
