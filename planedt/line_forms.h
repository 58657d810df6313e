// The nine line forms the entry form can write: their names, which ones the values allow and which
// one the chooser starts on (the line itself is built in schedule/line_text.h).
#pragma once
#include <string>
#include <string_view>

#include "schedule/date_spec.h"
#include "schedule/line_text.h"

// The chooser's name of a form (Shift-JIS, 30 columns).
const char* LineFormName(int form);

// Whether the values set (different from unset) are enough for the form.
bool LineFormAllowed(const DateSpec& values, int form);

// The first allowed form in the order 2, 1, 0, 5, 4, 3, 8, 7, 6 (the most detailed first); -1 when
// no form is allowed.
int FirstAllowedForm(const DateSpec& values);

// The allowed form before (`step` -1) or after (+1) `form`, going round from 0 to 8 and back.
int NeighbourAllowedForm(const DateSpec& values, int form, int step);
