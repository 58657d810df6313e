// The four commands on the entry under the cursor: add, edit, copy and delete; OUT_OF_DATE when
// the file is no longer the one the list was read from (`listed`).
#pragma once
#include <string>

#include "schedule_file/rewrite_result.h"
#include "system/file_identity.h"
#include "schedule/date_spec.h"

ListChange AddScheduleEntry(const std::string& path, int entryIndex, const FileIdentity& listed);
// `line` is the cursor's slot as the list holds it.
ListChange EditScheduleEntry(const std::string& path, int entryIndex, const ScheduleLine& line, const FileIdentity& listed);
ListChange CopyScheduleEntry(const std::string& path, int entryIndex, const FileIdentity& listed);
ListChange DeleteScheduleEntry(const std::string& path, int entryIndex, const FileIdentity& listed);
