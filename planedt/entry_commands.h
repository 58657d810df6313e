// The four commands on the entry under the cursor: add, edit, copy and delete. Each returns 1 when
// it rewrote the schedule file, 0 when it left it alone.
#pragma once
#include <string>

#include "schedule/date_spec.h"

int AddScheduleEntry(const std::string& path, int entryIndex);
// `line` is the cursor's slot as the list holds it.
int EditScheduleEntry(const std::string& path, int entryIndex, const ScheduleLine& line);
int CopyScheduleEntry(const std::string& path, int entryIndex);
int DeleteScheduleEntry(const std::string& path, int entryIndex);
