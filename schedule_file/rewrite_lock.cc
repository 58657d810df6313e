// Taking the lock and finishing what a kill left, before every rewrite and at the start.
#include "schedule_file/rewrite_lock.h"

#include "system/file_replace.h"
#include "system/sibling_path.h"
#include "schedule_file/append_journal.h"
#include "schedule_file/move_journal.h"
#include "schedule_file/temp_rewrite.h"
#include "schedule_file/schedule_lock.h"

RewriteResult BeginScheduleRewrite(const std::string& path, FileLock& lock, LockWait wait) {
  LockResult taken = LockScheduleFile(path, LOCK_EXCLUSIVE, lock, wait);
  if (taken == LOCK_BUSY) return RewriteResult::BUSY;
  if (taken == LOCK_NOT_PLAIN_FILE) return RewriteResult::LOCK_NOT_PLAIN;
  if (taken != LOCK_TAKEN) return RewriteResult::NOT_WRITTEN;
  // An overwrite in place cut short first: the move's journal is checked against the file it left.
  if (CompleteUnfinishedOverwrite(path) != 0 || TakeBackUnfinishedAppend(path) != 0 || FinishUnfinishedMove(path) != 0) {
    ReleaseFileLock(lock);
    return RewriteResult::NOT_WRITTEN;
  }
  // With the lock held no other editor is writing one, so every temporary file is left over.
  RemoveLeftOverTemporaries(path, SiblingPath(path, SCHEDULE_TEMPORARY_PREFIX));
  return RewriteResult::OK;
}

void RecoverScheduleFiles(const std::string& path) {
  FileLock lock;
  BeginScheduleRewrite(path, lock, LOCK_NO_WAIT);
}
