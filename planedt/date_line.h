// The date line of an entry as the list and the form's summary show it: every piece in a fixed width,
// "--" where a value is unset.
#pragma once
#include <string>

#include "schedule/date_spec.h"

// Year ("----/" when unset, else `yearFormat`, "%4d/" or "%04d/"), month, day, "(www) " and the two
// times, in Shift-JIS; 32 columns for values of their usual widths.
std::string DateLineText(const DateSpec& parsed, const char* yearFormat);
