// planedt --refresh: every calendar of the launcher's list brought up to date in its own copy,
// beside the sync in planedt-sync.
#pragma once
#include "system/command_line.h"

// Runs the refresh when `line` asks for it and answers its exit status (0 every calendar
// fetched, 1 one or more not, each named on standard error with its last copy kept, 2 usage);
// NO_CALENDAR_MODE when it does not.
int RunRefreshMode(const CommandLine& line);
