// The part of a text that a field shows when the text is longer than the field: a window that
// follows the cursor, with a mark in the first or the last cell where the text goes on unseen.
#pragma once
#include <string_view>

constexpr char MARK_BEFORE = '<';
constexpr char MARK_AFTER = '>';

struct FieldView {
  int start = 0;         // the first byte shown
  int end = 0;           // the byte after the last one shown
  bool before = false;   // text lies before `start`: the first cell shows MARK_BEFORE
  bool after = false;    // text lies from `end` on: the last cell shows MARK_AFTER
};

// What a field `width` columns wide shows of `text` from byte `start` on (the first byte of a
// character). A text that fits shows whole from its start, as every field did before it could
// scroll, and only whole characters are shown.
FieldView ViewFrom(std::string_view text, int width, int start);

// The view that shows the byte offset `pos` (or the cursor after the last byte), moved from the
// view that started at `lastStart` no further than it takes; when the view reaches the text's
// end it starts as early as the cells allow, so a shortened text fills the field again.
FieldView ViewAround(std::string_view text, int width, int pos, int lastStart);

// The cell of byte offset `pos` in `view`, 0 for the field's first cell.
inline int ViewCell(const FieldView& view, int pos) { return (view.before ? 1 : 0) + pos - view.start; }

// "[", the part `view` shows with its marks, blanks up to the width and "]", from window
// position (x, y) on, in the current attribute.
void DrawFieldView(int x, int y, int width, std::string_view text, const FieldView& view);
