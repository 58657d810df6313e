// flock() on a lock file that is never replaced, so that a waiter always locks the same file as
// the holder (the locked file itself gets a new inode at each rename).
#include "system/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

// The wait is counted in tries, not in clock time: a test's fixed clock must not make it endless.
constexpr int LOCK_TRIES = 40;
constexpr long LOCK_TRY_PAUSE_NS = 50L * 1000 * 1000;
constexpr int LOCK_TRIES_PER_SECOND = 1000 * 1000 * 1000 / LOCK_TRY_PAUSE_NS;

// The lock file's descriptor; -1 when it cannot be had, -2 when something other than a plain file
// stands at the name. Opened without blocking, so a pipe planted there does not hang the program.
int OpenLockFile(const std::string& lockPath) {
  // Reading is all flock() needs, so a lock file made by another user serves as well.
  int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = open(lockPath.c_str(), flags | O_CREAT, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(lockPath.c_str(), flags);
  if (fd < 0) return errno == ELOOP || errno == EISDIR ? -2 : -1;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return fd;
  close(fd);
  return -2;
}

int TriesOf(LockWait wait) { return wait == LOCK_NO_WAIT ? 1 : LOCK_TRIES; }

// flock() on `fd`, tried `tries` times a pause apart; the descriptor goes to `held` once locked,
// and is closed otherwise.
LockResult FlockWaiting(int fd, LockKind kind, int tries, int& held) {
  int operation = (kind == LOCK_SHARED ? LOCK_SH : LOCK_EX) | LOCK_NB;
  bool busy = false;
  for (int k = 0; k < tries; ++k) {
    if (flock(fd, operation) == 0) {
      held = fd;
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

LockResult TakeFileLockTrying(const std::string& lockPath, LockKind kind, FileLock& lock, int tries) {
  ReleaseFileLock(lock);
  int fd = OpenLockFile(lockPath);
  if (fd == -2) return LOCK_NOT_PLAIN_FILE;
  if (fd < 0) return LOCK_UNAVAILABLE;
  return FlockWaiting(fd, kind, tries, lock.fd);
}

}  // namespace

FileLock::~FileLock() { ReleaseFileLock(*this); }

void ReleaseFileLock(FileLock& lock) {
  if (lock.fileFd >= 0) close(lock.fileFd);
  lock.fileFd = -1;
  if (lock.fd < 0) return;
  close(lock.fd);
  lock.fd = -1;
}

LockResult TakeFileLock(const std::string& lockPath, LockKind kind, FileLock& lock, LockWait wait) {
  return TakeFileLockTrying(lockPath, kind, lock, TriesOf(wait));
}

LockResult TakeFileLockWithin(const std::string& lockPath, LockKind kind, FileLock& lock, int seconds) {
  return TakeFileLockTrying(lockPath, kind, lock, seconds * LOCK_TRIES_PER_SECOND + 1);
}

LockResult TakeLinkedFileLock(const std::string& path, LockKind kind, FileLock& lock, LockWait wait) {
  if (lock.fileFd >= 0) close(lock.fileFd);
  lock.fileFd = -1;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink <= 1) return LOCK_TAKEN;
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return LOCK_UNAVAILABLE;
  return FlockWaiting(fd, kind, TriesOf(wait), lock.fileFd);
}

std::string NotPlainFileKind(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return "not a plain file";
  if (S_ISLNK(info.st_mode)) return "a symbolic link";
  if (S_ISDIR(info.st_mode)) return "a directory";
  if (S_ISFIFO(info.st_mode)) return "a pipe";
  return "not a plain file";
}
