// Adding one line at the schedule file's end by an append under the lock, not a rewrite of the
// whole file: the length before is journalled ("yotei.add" beside it) first, so that an append a
// kill cut short is taken back by the next writer, and the file is the old one or the new one.
#pragma once
#include <string>

#include "schedule_file/rewrite_result.h"

// Appends the Shift-JIS `line` (without its line end) with CR LF; an unended last line gets its
// line end first, and a file that ends with a DOS end-of-file mark is rewritten instead, the line
// before the mark. OK, BUSY, LOCK_NOT_PLAIN, NOT_READ or NOT_WRITTEN, as for a rewrite.
RewriteResult AppendScheduleLine(const std::string& path, const std::string& line);
