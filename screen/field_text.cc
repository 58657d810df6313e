// Loading a whole text into a field, editing it there and deciding what is stored back.
#include "screen/field_text.h"

#include <algorithm>
#include <string_view>

#include "machine/sjis.h"
#include "screen/field_view.h"

void LoadFieldText(FieldText& field, const std::string& text, int width, int longest) {
  field.original = text;
  field.loaded = text.substr(0, text.find('\0'));
  field.width = width;
  field.limit = static_cast<int>(field.loaded.size()) > width ? std::max(width, longest) : width;
  // Typing stops at the limit and deleting shortens, so the text never outgrows this.
  field.buffer.assign(std::max(field.loaded.size(), static_cast<size_t>(field.limit)) + 1, '\0');
  std::copy(field.loaded.begin(), field.loaded.end(), field.buffer.begin());
  field.cursor = -1;
}

std::string StoredText(const FieldText& field) {
  return field.loaded == FieldBytes(field) ? field.original : std::string(FieldBytes(field));
}

KeyCode EditFieldText(int x, int y, uint16_t exitKeys, FieldText& field, const RefusedChar* refused) {
  return EditFieldWithLimit(x, y, field.width, field.limit, exitKeys, field.cursor, field.buffer.data(), refused);
}

void DrawFieldText(int x, int y, const FieldText& field) {
  std::string_view text = FieldBytes(field);
  DrawFieldView(x, y, field.width, text, ViewFrom(text, field.width, 0));
}
