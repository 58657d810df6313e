// Finding the window of a long text that a field shows, and drawing it with its marks.
#include "screen/field_view.h"

#include <algorithm>
#include <string>

#include "machine/sjis.h"
#include "machine/text_console.h"

namespace {

int NextCharacter(std::string_view text, int at) {
  int next = at + (IsSjisLead(static_cast<uint8_t>(text[at])) ? 2 : 1);
  return std::min(next, static_cast<int>(text.size()));
}

int PreviousCharacter(std::string_view text, int at) {
  return at - (IsSecondByteAt(text, static_cast<size_t>(at - 1)) ? 2 : 1);
}

// Whether the view shows the character at `pos`, or a cell for the cursor after the text's end.
bool Shows(const FieldView& view, std::string_view text, int width, int pos) {
  if (pos < view.start) return false;
  if (pos < view.end) return true;
  return pos == static_cast<int>(text.size()) && view.end == pos && ViewCell(view, pos) < width;
}

}  // namespace

FieldView ViewFrom(std::string_view text, int width, int start) {
  int len = static_cast<int>(text.size());
  if (len <= width) return {0, len, false, false};
  FieldView view;
  view.start = start;
  view.before = start > 0;
  int cells = width - (view.before ? 1 : 0);
  if (len - start <= cells) {
    view.end = len;
    return view;
  }
  view.after = true;
  cells = std::max(cells - 1, 0);
  view.end = start + static_cast<int>(SjisCutLength(text.substr(start), static_cast<size_t>(cells)));
  return view;
}

FieldView ViewAround(std::string_view text, int width, int pos, int lastStart) {
  if (static_cast<int>(text.size()) <= width) return ViewFrom(text, width, 0);
  FieldView view = ViewFrom(text, width, std::min(lastStart, pos));
  // A field too narrow for its marks and one character stops at the cursor's own character.
  while (view.start < pos && !Shows(view, text, width, pos)) view = ViewFrom(text, width, NextCharacter(text, view.start));
  while (view.start > 0 && !view.after) {
    FieldView earlier = ViewFrom(text, width, PreviousCharacter(text, view.start));
    if (earlier.after || !Shows(earlier, text, width, pos)) break;
    view = earlier;
  }
  return view;
}

void DrawFieldView(int x, int y, int width, std::string_view text, const FieldView& view) {
  std::string row = "[";
  if (view.before) row += MARK_BEFORE;
  row.append(text.substr(view.start, view.end - view.start));
  row.resize(static_cast<size_t>(width + 1 - (view.after ? 1 : 0)), ' ');
  if (view.after) row += MARK_AFTER;
  row += ']';
  GotoXY(x, y);
  ConsolePuts(row);
}
