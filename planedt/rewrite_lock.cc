// Taking the lock and finishing what a kill left, before every rewrite and at the start.
#include "planedt/rewrite_lock.h"

#include "system/file_replace.h"
#include "system/sibling_path.h"
#include "planedt/move_journal.h"
#include "planedt/temp_rewrite.h"
#include "schedule/schedule_lock.h"

int BeginScheduleRewrite(const std::string& path, FileLock& lock, LockWait wait) {
  LockResult taken = LockScheduleFile(path, LOCK_EXCLUSIVE, lock, wait);
  if (taken == LOCK_BUSY) return REWRITE_BUSY;
  if (taken != LOCK_TAKEN) return REWRITE_NOT_WRITTEN;
  if (FinishUnfinishedMove(path) != 0) {
    ReleaseFileLock(lock);
    return REWRITE_NOT_WRITTEN;
  }
  // With the lock held no other editor is writing one, so every temporary file is left over.
  RemoveLeftOverTemporaries(path, SiblingPath(path, SCHEDULE_TEMPORARY_PREFIX));
  return REWRITE_OK;
}

void RecoverScheduleFiles(const std::string& path) {
  FileLock lock;
  BeginScheduleRewrite(path, lock, LOCK_NO_WAIT);
}
