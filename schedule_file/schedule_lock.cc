// The schedule's lock file beside it, shared by the editor and the launcher.
#include "schedule_file/schedule_lock.h"

#include "schedule_file/append_journal.h"
#include "system/file_replace.h"
#include "system/sibling_path.h"

LockResult LockScheduleFile(const std::string& schedulePath, LockKind kind, FileLock& lock, LockWait wait) {
  LockResult taken = TakeFileLock(SiblingPath(schedulePath, "yotei.lck"), kind, lock, wait);
  if (taken != LOCK_TAKEN) return taken;
  // The lock belongs to the file: a name in another directory has another "yotei.lck".
  taken = TakeLinkedFileLock(schedulePath, kind, lock, wait);
  if (taken != LOCK_TAKEN) ReleaseFileLock(lock);
  return taken;
}

LockResult LockScheduleForReading(const std::string& schedulePath, FileLock& lock) {
  LockResult taken = LockScheduleFile(schedulePath, LOCK_SHARED, lock);
  bool appendUnfinished = AppendUnfinished(schedulePath);
  if (taken != LOCK_TAKEN || !(OverwriteUnfinished(schedulePath) || appendUnfinished)) return taken;
  taken = LockScheduleFile(schedulePath, LOCK_EXCLUSIVE, lock);
  if (taken != LOCK_TAKEN) return taken;
  if (CompleteUnfinishedOverwrite(schedulePath) != 0 || TakeBackUnfinishedAppend(schedulePath) != 0) {
    ReleaseFileLock(lock);
    return LOCK_BUSY;
  }
  return LockScheduleFile(schedulePath, LOCK_SHARED, lock);
}
