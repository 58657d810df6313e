// The one lock of a schedule file, "yotei.lck" beside it (and the file itself when it has names
// in other directories): every rewrite of the file (and of the
// archive and journal beside it) holds it alone; a reader that must not see a rewrite half done
// holds it beside other readers.
#pragma once
#include <string>

#include "system/file_lock.h"

LockResult LockScheduleFile(const std::string& schedulePath, LockKind kind, FileLock& lock,
                            LockWait wait = LOCK_WAIT_BRIEFLY);

// The lock of a reader, shared with other readers, once an overwrite in place that a kill cut
// short has been completed under the lock held alone (file_replace.h). LOCK_BUSY also when it
// could not be completed: the file is then not to be read.
LockResult LockScheduleForReading(const std::string& schedulePath, FileLock& lock);
