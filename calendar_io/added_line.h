// The check of a line given on the command line to be added: a schedule line of one of the nine
// forms, as the editor reads and writes them, and what is wrong with it when it is not.
#pragma once
#include <string>
#include <string_view>

// Empty when the Shift-JIS `line` (without a line end) is a schedule line the editor reads back as
// written: a date part of one of the forms with every number in its range, a comma and a text the
// entry form takes whole. Otherwise what is wrong, in UTF-8, for a message.
std::string AddedLineProblem(std::string_view line, int currentYear);
