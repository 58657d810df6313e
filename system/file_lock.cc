// flock() on a lock file that is never replaced, so that a waiter always locks the same file as
// the holder (the locked file itself gets a new inode at each rename).
#include "system/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

// The wait is counted in tries, not in clock time: a test's fixed clock must not make it endless.
constexpr int LOCK_TRIES = 40;
constexpr long LOCK_TRY_PAUSE_NS = 50L * 1000 * 1000;

int OpenLockFile(const std::string& lockPath) {
  // Reading is all flock() needs, so a lock file made by another user serves as well.
  int fd = open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  return fd;
}

}  // namespace

FileLock::~FileLock() { ReleaseFileLock(*this); }

void ReleaseFileLock(FileLock& lock) {
  if (lock.fd < 0) return;
  close(lock.fd);
  lock.fd = -1;
}

LockResult TakeFileLock(const std::string& lockPath, LockKind kind, FileLock& lock, LockWait wait) {
  ReleaseFileLock(lock);
  int fd = OpenLockFile(lockPath);
  if (fd < 0) return LOCK_UNAVAILABLE;
  int operation = (kind == LOCK_SHARED ? LOCK_SH : LOCK_EX) | LOCK_NB;
  bool busy = false;
  int tries = wait == LOCK_NO_WAIT ? 1 : LOCK_TRIES;
  for (int k = 0; k < tries; ++k) {
    if (flock(fd, operation) == 0) {
      lock.fd = fd;
      return LOCK_TAKEN;
    }
    busy = errno == EWOULDBLOCK || errno == EINTR;
    if (!busy || k + 1 == tries) break;
    struct timespec pause {0, LOCK_TRY_PAUSE_NS};
    nanosleep(&pause, nullptr);
  }
  close(fd);
  return busy ? LOCK_BUSY : LOCK_UNAVAILABLE;
}
