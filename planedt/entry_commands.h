// The four commands on the entry under the cursor: add, edit, copy and delete. Each returns 1 when
// it rewrote the schedule file, 0 when it left it alone, and LIST_OUT_OF_DATE when the file is no
// longer the one the list was read from (`listed`): then no line changed, since the cursor's index
// may name another line now, and the list must be read again.
#pragma once
#include <string>

#include "system/file_identity.h"
#include "schedule/date_spec.h"

constexpr int LIST_OUT_OF_DATE = 2;

int AddScheduleEntry(const std::string& path, int entryIndex, const FileIdentity& listed);
// `line` is the cursor's slot as the list holds it.
int EditScheduleEntry(const std::string& path, int entryIndex, const ScheduleLine& line, const FileIdentity& listed);
int CopyScheduleEntry(const std::string& path, int entryIndex, const FileIdentity& listed);
int DeleteScheduleEntry(const std::string& path, int entryIndex, const FileIdentity& listed);
