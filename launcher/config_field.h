// A form field of a value that goes to QX3_MENU.CFG.
#pragma once
#include <cstdint>

#include "machine/key_code.h"
#include "screen/field_text.h"

// EditFieldText for such a value: the file reads a ";" as the start of a comment, so the field
// does not take one and says so on line 25.
KeyCode EditConfigField(int x, int y, uint16_t exitKeys, FieldText& field);
