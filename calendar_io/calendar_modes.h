// planedt's command-line modes: the schedule out to iCalendar, iCalendar into the schedule, and
// the agenda of the coming days on standard output.
#pragma once
#include "system/command_line.h"

constexpr int NO_CALENDAR_MODE = -1;

// Runs the mode that `line` names and answers its exit status; NO_CALENDAR_MODE when it names none
// (the editor is to run).
int RunCalendarMode(const CommandLine& line);
