// A configuration text edited in a form field that may be narrower than the text.
#pragma once
#include <cstdint>
#include <string>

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
