// The configuration's rule for the texts of its fields: no ";".
#include "launcher/config_field.h"

#include "machine/sjis.h"
#include "screen/edit_field.h"

KeyCode EditConfigField(int x, int y, uint16_t exitKeys, FieldText& field) {
  static const RefusedChar semicolon = {';', SJ("「;」は設定ファイルに書けません（&& か QX3_BAT.CFG を使ってください）")};
  return EditFieldText(x, y, exitKeys, field, &semicolon);
}
