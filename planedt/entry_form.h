// The entry form: eleven items whose values change with the left and right keys, the text field,
// and on saving the chooser of the line forms the values allow.
#pragma once
#include <string>

#include "schedule/date_spec.h"

// The text field's width, and the longest text typed into it, in bytes.
constexpr int FORM_TEXT_BYTES = 64;

// Opens the form on the values and the text. A text longer than FORM_TEXT_BYTES (made by other
// means) is edited whole in a view of the field, typing into it only up to SCHEDULE_TEXT_BYTES,
// and saved byte for byte as it was unless the user changed it. 1 when it ended saved:
// `line` then holds the finished line with its line end; 0 otherwise, with `line` untouched.
// `text` receives the text as the form left it.
int EntryForm(const DateSpec& values, std::string& text, std::string& line);
