// A text edited in a form field that may be narrower than the text: the launcher's configuration
// texts and the schedule editor's entry texts.
#pragma once
#include <cstdint>
#include <string>

#include "machine/key_code.h"

// The field shows the text cut to its width (never in the middle of a double-byte character);
// the text goes back whole unless the user changed what the field showed.
struct FieldText {
  std::string original;
  std::string shown;          // the original cut to the field
  char buffer[256] = {};      // the working text EditField edits
  int16_t cursor = -1;        // where the field is entered next
};

void LoadFieldText(FieldText& field, const std::string& text, int width);
// The original when the field still shows what it was opened with, else the edited text.
std::string StoredText(const FieldText& field);

// EditField on the field's buffer for a value that goes to QX3_MENU.CFG: the file reads a ";" as
// the start of a comment, so the field does not take one and says so on line 25.
KeyCode EditConfigField(int x, int y, int width, uint16_t exitKeys, FieldText& field);
