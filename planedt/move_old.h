// Moving the full-date entries whose day is past from the schedule file to "yotei.old" beside it.
#pragma once
#include <string>
#include <string_view>

#include "schedule_file/rewrite_result.h"

// Whether a line is a full-date entry (with or without times) dated before the given day.
bool IsOldScheduleLine(std::string_view line, int year, int month, int day);

// Under the lock and with a journal beside it (move_journal.h), appends the old lines to
// "yotei.old" and flushes it, then replaces the schedule file with the other lines. OK,
// NOT_READ, BUSY, or NOT_WRITTEN (also when "yotei.old" cannot be
// written: then nothing has moved).
RewriteResult MoveOldEntriesFile(const std::string& path, int year, int month, int day);

// Asks, shows the busy box while it works: 1 when the file was rewritten, 0 when declined or failed.
ListChange MoveOldEntries(const std::string& path);
