// The schedule line written for a DateSpec in one of the nine forms of its date part.
#pragma once
#include <string>
#include <string_view>

#include "schedule/date_spec.h"

// The line of the form (0-8) with its line end, "#" in front for an important entry: every number
// in two digits (the year in four), the month "**" for every month.
std::string BuildScheduleLine(const DateSpec& values, int form, std::string_view text);
