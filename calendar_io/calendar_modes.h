// planedt's command-line modes: the schedule out to iCalendar, iCalendar into the schedule, and
// the agenda of the coming days on standard output.
#pragma once
#include <string>
#include <string_view>

#include "schedule/day_table.h"
#include "system/command_line.h"

constexpr int NO_CALENDAR_MODE = -1;

// Runs the mode that `line` names and answers its exit status; NO_CALENDAR_MODE when it names none
// (the editor is to run).
int RunCalendarMode(const CommandLine& line);

// With --calendar NAME, before the editor takes the terminal: RUN_PROGRAM when NAME is a calendar
// of the launcher's list that may be edited; else EXIT_USAGE, having said why on standard error
// (a subscription, a name not listed, another option or a FILE beside it).
int CheckCalendarToEdit(const CommandLine& line);

// What every mode shares, the sync's beside them too.
// Exit status of a usage error, and of an agenda that cannot be read or written (0 and 1 tell
// whether it has entries).
constexpr int EXIT_USAGE = 2;
// Says the problem and where the help is, on standard error; EXIT_USAGE.
int UsageError(const std::string& problem);
// A message for the terminal from UTF-8, in the locale's encoding, with control characters (of a
// schedule line or a server's text it repeats) as visible escapes.
std::string ForTerminal(std::string_view utf8);
CalendarDate Today();
// The schedule a mode works on: the operand at `index`, else the launcher's (LauncherSchedulePath).
std::string SchedulePath(const CommandLine& line, size_t index);
// The schedule a mode may change: as SchedulePath, the launcher's home made first (as the editor
// makes it) when that is where the default lies, so that a first --add needs no earlier start.
std::string ScheduleToChange(const CommandLine& line, size_t index);
// What the UIDs of the schedule's events name it by: the identity kept beside it (made when there
// is none), so that they stay when it moves with the files beside it; its absolute path where none
// can be kept.
std::string ScheduleIdentity(const std::string& path);
