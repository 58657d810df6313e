// The records kept beside a schedule file (what each import made, what a sync knows): each names
// its schedule by the file's name and is replaced whole, as the schedule is.
#pragma once
#include <string>

#include "system/file_replace.h"

// The schedule's file name, without its directory, as a record names it.
std::string ScheduleFileName(const std::string& schedulePath);

// Replaces the record at `recordPath` whole through a temporary file beside the schedule (named as
// the schedule's temporaries, so the next rewrite removes one a kill left). A record not there yet
// is first made empty, which reads as none, with the schedule's permission bits: it holds the
// schedule's lines. False when it was not written (the old record is then as it was).
bool ReplaceRecordBeside(const std::string& schedulePath, const std::string& recordPath, const ContentWriter& write);
