// planedt's command-line modes: the schedule out to iCalendar, iCalendar into the schedule, and
// the agenda of the coming days on standard output.
#pragma once
#include "machine/command_line.h"

// planedt's command line: the editor's, with the modes --export-ics, --import-ics and --agenda
// (their files and days are operands), and --help telling of them too.
const ProgramSpec& PlanedtProgram();

constexpr int NO_CALENDAR_MODE = -1;

// Runs the mode that `line` names and answers its exit status; NO_CALENDAR_MODE when it names none
// (the editor is to run).
int RunCalendarMode(const CommandLine& line);
