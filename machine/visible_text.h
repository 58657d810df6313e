// Names and texts from files repeated in messages, with their control characters made visible: a
// name holding ESC [ 6 n must not reach the terminal as a sequence it carries out or answers.
#pragma once
#include <string>
#include <string_view>

// A byte of the C0 controls (0x00-0x1F) or DEL: no byte of a Shift-JIS or UTF-8 character is one.
bool IsControlByte(char c);

// `text` with each control byte (0x00-0x1F, DEL) as \xHH, e.g. ESC as \x1b; every other byte,
// those of Shift-JIS or UTF-8 characters included, as it is.
std::string VisibleControls(std::string_view text);

// Whether `text` holds a control byte that VisibleControls would show.
bool HasControls(std::string_view text);
