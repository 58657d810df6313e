// planedt's command-line modes: the schedule out to iCalendar, iCalendar into the schedule, and
// the agenda of the coming days on standard output.
#pragma once

// Runs the mode that argv[1] names (--export-ics, --import-ics, --agenda) and answers its exit
// status; -1 when argv[1] names none of them.
int RunCalendarMode(int argc, char** argv);

// The usage lines of the modes, as planedt --help shows them.
extern const char* const CALENDAR_MODES_USAGE;
