// A text edited in a form field that may be narrower than the text: the launcher's configuration
// texts and the schedule editor's entry texts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "machine/key_code.h"
#include "screen/edit_field.h"

// The field holds the whole text, however long, and shows a view of it; the text goes back
// unchanged unless the user changed it.
struct FieldText {
  std::string original;
  std::string loaded;          // what the editing starts from: the original up to a NUL byte
  std::vector<char> buffer;    // the working text EditField edits, NUL-terminated
  int width = 0;               // the field's columns
  int limit = 0;               // the most bytes typing may make of the text
  int16_t cursor = -1;         // where the field is entered next
};

// Loads `text` whole into a field `width` columns wide. Typing lengthens a text that fits the
// field up to the width, as in every field; a longer one up to `longest`, the most its file takes.
void LoadFieldText(FieldText& field, const std::string& text, int width, int longest);
// The original when the field still holds what it was opened with, else the edited text.
std::string StoredText(const FieldText& field);
// The text the field holds now.
inline const char* FieldBytes(const FieldText& field) { return field.buffer.data(); }

// EditFieldWithLimit on the field's whole text, with its width, limit and cursor.
KeyCode EditFieldText(int x, int y, uint16_t exitKeys, FieldText& field, const RefusedChar* refused = nullptr);
// The field as it stands while another field of its form is edited: from the text's start, with
// the mark of more text in its last cell when the text is longer.
void DrawFieldText(int x, int y, const FieldText& field);
