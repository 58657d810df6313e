// The one lock of a schedule file, "yotei.lck" beside it: every rewrite of the file (and of the
// archive and journal beside it) holds it alone; a reader that must not see a rewrite half done
// holds it beside other readers.
#pragma once
#include <string>

#include "system/file_lock.h"

LockResult LockScheduleFile(const std::string& schedulePath, LockKind kind, FileLock& lock,
                            LockWait wait = LOCK_WAIT_BRIEFLY);
