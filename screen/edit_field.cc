// The one-line Shift-JIS field editor: insert and overwrite, double-byte aware, exit-key mask.
#include "screen/edit_field.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "machine/keyboard.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "screen/attributes.h"
#include "screen/field_view.h"
#include "screen/saved_rect.h"

namespace {

enum ByteRole : uint8_t { ROLE_SINGLE = 0, ROLE_FIRST, ROLE_SECOND };

// One role per byte offset of the text plus the terminating NUL and the offset after it, which a
// lone lead byte at the end of the text marks as its second byte.
using PositionMap = std::vector<uint8_t>;

struct FieldState {
  char* text;
  int width;              // the field's columns
  int limit;              // the most bytes typing may make of the text
  int len;
  int pos;
  PositionMap map;        // made before the key being handled
  bool overwrite;
  bool pendingSecond;     // the last byte inserted was a lead byte
  FieldView view;         // what the field shows of the text
};

// Which byte starts, continues or stands alone, found by scanning the text from its start.
PositionMap BuildPositionMap(const char* text, int len) {
  PositionMap map(static_cast<size_t>(len) + 2, ROLE_SINGLE);
  for (int i = 0; i < len; ++i) {
    if (IsSjisLead(static_cast<uint8_t>(text[i]))) {
      map[i] = ROLE_FIRST;
      map[i + 1] = ROLE_SECOND;
      ++i;
    }
  }
  return map;
}

uint16_t ExitBit(KeyCode key) {
  switch (key) {
    case KC_ESC: return EXIT_ESC;
    case KC_RETURN: return EXIT_RETURN;
    case KC_TAB: return EXIT_TAB;
    case KC_UP: return EXIT_UP;
    case KC_DOWN: return EXIT_DOWN;
    default: return 0;
  }
}

bool IsTypable(uint8_t c) { return (c >= 0x20 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// Replaces the bytes [at, end) of the text by `count` bytes from `bytes`.
void ReplaceBytes(FieldState& s, int at, int end, const uint8_t* bytes, int count) {
  std::memmove(s.text + at + count, s.text + end, s.len - end + 1);
  if (count > 0) std::memcpy(s.text + at, bytes, count);
  s.len += count - (end - at);
}

void RemoveBackward(FieldState& s) {
  if (s.pos == 0) return;
  int count = s.map[s.pos - 1] == ROLE_SECOND ? 2 : 1;
  ReplaceBytes(s, s.pos - count, s.pos, nullptr, 0);
  s.pos -= count;
}

void RemoveForward(FieldState& s) {
  if (s.pos >= s.len) return;
  int end = s.pos + (s.map[s.pos] == ROLE_FIRST ? 2 : 1);
  ReplaceBytes(s, s.pos, end < s.len ? end : s.len, nullptr, 0);
}

void MoveLeft(FieldState& s, bool shift) {
  if (shift) {
    s.pos = 0;
  } else if (s.pos > 0) {
    --s.pos;
    if (s.pos > 0 && s.map[s.pos] == ROLE_SECOND) --s.pos;
  }
}

void MoveRight(FieldState& s, bool shift) {
  if (shift) {
    s.pos = s.len;
  } else if (s.pos < s.len) {
    ++s.pos;
    if (s.map[s.pos] == ROLE_SECOND) ++s.pos;
    if (s.pos > s.len) s.pos = s.len;
  }
}

void TypeInsert(FieldState& s, uint8_t c) {
  if (s.len >= s.limit) return;
  if (!s.pendingSecond && s.limit - s.len == 1 && IsSjisLead(c)) {
    ReadTextKey();   // the second byte of a character that does not fit
    return;
  }
  if (IsSjisLead(c) && !s.pendingSecond) {
    s.pendingSecond = true;
  } else if (IsSjisTrail(c)) {
    s.pendingSecond = false;
  }
  ReplaceBytes(s, s.pos, s.pos, &c, 1);
  ++s.pos;
}

// A typed character replaces every character it covers, so neither the text nor the field ever
// holds half a character: a double-byte one is taken with its second key code at once, dropped
// whole when the text would pass its limit, and a character it half covers goes entirely.
// Returns a key read in place of a second byte that was none, to be handled next.
KeyCode TypeOverwrite(FieldState& s, uint8_t c) {
  uint8_t bytes[2] = {c, 0};
  int count = 1;
  if (IsSjisLead(c)) {
    KeyCode second = ReadTextKey();
    if (!IsSjisTrail(KeyChar(second))) return second;
    bytes[1] = KeyChar(second);
    count = 2;
  }
  int end = s.pos;
  while (end < s.len && end - s.pos < count) end += s.map[end] == ROLE_FIRST ? 2 : 1;
  if (end > s.len) end = s.len;
  // For a text within its field this is the field's end: the cursor plus the character.
  if (s.len - (end - s.pos) + count > s.limit) return 0;
  ReplaceBytes(s, s.pos, end, bytes, count);
  s.pos += count;
  return 0;
}

// Returns a key to handle next instead of reading one, or 0.
KeyCode HandleKey(FieldState& s, KeyCode key) {
  switch (key) {
    case KC_BS: RemoveBackward(s); return 0;
    case KC_DEL: RemoveForward(s); return 0;
    case KC_INS:
      s.overwrite = !s.overwrite;
      SetCursorShape(s.overwrite ? CURSOR_BLOCK : CURSOR_UNDERLINE);
      return 0;
    case KC_LEFT: MoveLeft(s, (ShiftState() & 1) != 0); return 0;
    case KC_RIGHT: MoveRight(s, (ShiftState() & 1) != 0); return 0;
    default: break;
  }
  uint8_t c = KeyChar(key);
  if (!IsTypable(c)) return 0;
  if (s.overwrite) return TypeOverwrite(s, c);
  TypeInsert(s, c);
  return 0;
}

// Draws the whole field, blanks over what a deletion left; the view moves only as far as it
// takes to keep the cursor in sight.
void Redraw(FieldState& s, int x, int y) {
  s.len = static_cast<int>(std::strlen(s.text));
  if (s.pos > s.len) s.pos = s.len;
  std::string_view text(s.text, static_cast<size_t>(s.len));
  s.view = ViewAround(text, s.width, s.pos, s.view.start);
  DrawFieldView(x, y, s.width, text, s.view);
  GotoXY(x + 1 + ViewCell(s.view, s.pos), y);
  s.map = BuildPositionMap(s.text, s.len);
}

constexpr Rect MESSAGE_LINE = {1, SCREEN_ROWS, SCREEN_COLUMNS, SCREEN_ROWS};

// The refusal on line 25, over what the line held, which comes back with the next key.
struct RefusalNotice {
  SavedRect covered;
  bool shown = false;
};

void ShowRefusal(RefusalNotice& notice, const char* message) {
  if (notice.shown || !SaveScreenRect(notice.covered, MESSAGE_LINE)) return;
  notice.shown = true;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, column = WhereX(), row = WhereY();
  GetWindow(&x1, &y1, &x2, &y2);
  uint16_t attr = GetAttribute();
  SetWindow(MESSAGE_LINE);
  SetAttribute(ATTR_RED);
  ClearWindow();
  ConsolePuts(message);
  SetWindow(x1, y1, x2, y2);
  SetAttribute(attr);
  GotoXY(column, row);
}

void HideRefusal(RefusalNotice& notice) {
  if (!notice.shown) return;
  RestoreScreenRect(notice.covered);
  notice.shown = false;
}

}  // namespace

KeyCode EditField(int x, int y, int width, uint16_t exitKeys, int16_t& cursor, char* text,
                  const RefusedChar* refused) {
  return EditFieldWithLimit(x, y, width, width, exitKeys, cursor, text, refused);
}

KeyCode EditFieldWithLimit(int x, int y, int width, int limit, uint16_t exitKeys, int16_t& cursor, char* text,
                           const RefusedChar* refused) {
  SetCursorShape(CURSOR_UNDERLINE);
  FieldState s{text, width, limit, static_cast<int>(std::strlen(text)), 0, {}, false, false, {}};
  s.pos = (cursor >= 0 && cursor <= s.len) ? cursor : s.len;
  Redraw(s, x, y);

  KeyCode key = 0;
  KeyCode next = 0;
  RefusalNotice notice;
  for (;;) {
    key = next != 0 ? next : (exitKeys & EXIT_CLICK) != 0 ? ReadTextKeyOrMouse() : ReadTextKey();
    HideRefusal(notice);
    if (key == KC_MOUSE) {
      if (IsClick(LastMouseEvent())) break;
      continue;
    }
    if ((ExitBit(key) & exitKeys) != 0) break;
    next = 0;
    if (refused != nullptr && KeyChar(key) == refused->byte) ShowRefusal(notice, refused->message);
    else next = HandleKey(s, key);
    Redraw(s, x, y);
  }
  SetCursorShape(CURSOR_HIDDEN);
  cursor = static_cast<int16_t>(s.pos);
  return key;
}
