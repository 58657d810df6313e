// planedt --sync URL [SCHEDULE]: the command-line mode of the CalDAV sync, beside the calendar modes.
#pragma once
#include "system/command_line.h"

// Runs the sync when `line` asks for it and answers its exit status (0 synced, 1 failed, 2 usage);
// NO_CALENDAR_MODE when it does not.
int RunSyncMode(const CommandLine& line);
