// The schedule's lock file beside it, shared by the editor and the launcher.
#include "schedule/schedule_lock.h"

#include "system/sibling_path.h"

// Locks one file beside the schedule; a reader takes it shared and, only when an overwrite was
// left unfinished, takes it exclusively to complete that before going back to shared.
LockResult LockScheduleFile(const std::string& schedulePath, LockKind kind, FileLock& lock, LockWait wait) {
  return TakeFileLock(SiblingPath(schedulePath, "yotei.lck"), kind, lock, wait);
}
