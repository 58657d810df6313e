// The entry form: eleven items whose values change with the left and right keys, the text field,
// and on saving the chooser of the line forms the values allow.
#pragma once
#include <string>

#include "schedule/date_spec.h"

// The longest text the form takes, in bytes.
constexpr int FORM_TEXT_BYTES = 64;

// Opens the form on the values and the text, shown cut to FORM_TEXT_BYTES (never inside a
// character); a longer text that the user leaves as shown is saved whole. 1 when it ended saved:
// `line` then holds the finished line with its line end; 0 otherwise, with `line` untouched.
// `text` receives the text as the form left it.
int EntryForm(const DateSpec& values, std::string& text, std::string& line);
