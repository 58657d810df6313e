// A try without a wait first, so that a wait is said only when there is one.
#include "caldav/sync_lock.h"

#include "system/sibling_path.h"

namespace {

SyncLockResult SyncLockResultOf(LockResult result) {
  switch (result) {
    case LOCK_TAKEN:
      return SyncLockResult::TAKEN;
    case LOCK_BUSY:
      return SyncLockResult::STILL_HELD;
    case LOCK_UNAVAILABLE:
      return SyncLockResult::UNAVAILABLE;
    case LOCK_NOT_PLAIN_FILE:
      return SyncLockResult::NOT_PLAIN_FILE;
  }
  // Reached only by a value outside the cases above; it must not pass for TAKEN, or a sync would
  // run without the lock.
  return SyncLockResult::UNAVAILABLE;
}

}  // namespace

std::string SyncLockPath(const std::string& schedulePath) { return SiblingPath(schedulePath, SYNC_LOCK_NAME); }

SyncLockResult LockSync(const std::string& schedulePath, FileLock& lock, const std::function<void()>& waiting) {
  std::string path = SyncLockPath(schedulePath);
  LockResult first = TakeFileLock(path, LOCK_EXCLUSIVE, lock, LOCK_NO_WAIT);
  // Waiting helps only against another holder: a lock file that cannot be opened or is no plain
  // file is told at once.
  if (first != LOCK_BUSY) return SyncLockResultOf(first);
  waiting();
  // Still LOCK_BUSY after these 300 seconds becomes STILL_HELD.
  return SyncLockResultOf(TakeFileLockWithin(path, LOCK_EXCLUSIVE, lock, SYNC_WAIT_SECONDS));
}
