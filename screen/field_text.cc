// Cutting a text to its field and deciding what is stored back.
#include "screen/field_text.h"

#include <cstring>

#include "machine/sjis.h"
#include "screen/edit_field.h"

void LoadFieldText(FieldText& field, const std::string& text, int width) {
  field.original = text;
  field.shown = text.substr(0, SjisCutLength(text, static_cast<size_t>(width)));
  std::memcpy(field.buffer, field.shown.data(), field.shown.size());
  field.buffer[field.shown.size()] = '\0';
  field.cursor = -1;
}

std::string StoredText(const FieldText& field) {
  return field.shown == field.buffer ? field.original : std::string(field.buffer);
}

KeyCode EditConfigField(int x, int y, int width, uint16_t exitKeys, FieldText& field) {
  static const RefusedChar semicolon = {';', SJ("「;」は設定ファイルに書けません（&& か QX3_BAT.CFG を使ってください）")};
  return EditField(x, y, width, exitKeys, field.cursor, field.buffer, &semicolon);
}
