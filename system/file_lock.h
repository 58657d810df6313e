// Advisory locks on a lock file: one writer at a time, readers beside each other, and a caller
// that finds the lock held waits a short while and then gives up instead of hanging.
#pragma once
#include <string>

enum LockKind { LOCK_SHARED, LOCK_EXCLUSIVE };

// What TakeFileLock gives: the lock is held, another process kept it through the whole wait, the
// lock file cannot be opened or created (a read-only directory), or something other than a plain
// file stands at its name (a symbolic link planted there, a directory, a pipe), which is never
// opened through.
enum LockResult { LOCK_TAKEN, LOCK_BUSY, LOCK_UNAVAILABLE, LOCK_NOT_PLAIN_FILE };

// A lock while it lives; it ends with the object, or with the process however that ends.
struct FileLock {
  int fd = -1;
  int fileFd = -1;   // the lock on a file of several names itself (TakeLinkedFileLock)
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
};

// Whether a lock held by another is waited for, up to about two seconds, or given up at once.
enum LockWait { LOCK_WAIT_BRIEFLY, LOCK_NO_WAIT };

// Takes the lock on `lockPath`, created (never through a symbolic link) when missing. A lock
// already held in `lock` is released first.
LockResult TakeFileLock(const std::string& lockPath, LockKind kind, FileLock& lock, LockWait wait = LOCK_WAIT_BRIEFLY);
// The same with a wait of about `seconds` for a holder whose work takes long (a sync over the
// network), counted in tries as the short wait is.
LockResult TakeFileLockWithin(const std::string& lockPath, LockKind kind, FileLock& lock, int seconds);
// Beside the lock file of one name: a file with more than one hard link, each name with a lock
// file of its own, is locked itself as well, so that every name of it waits for the others. It
// keeps its inode through a rewrite (it is overwritten in place), so a waiter locks the same file
// as the holder. LOCK_TAKEN with nothing locked for a file of one name, or none.
LockResult TakeLinkedFileLock(const std::string& path, LockKind kind, FileLock& lock, LockWait wait = LOCK_WAIT_BRIEFLY);
// Ends the lock early; nothing when none is held.
void ReleaseFileLock(FileLock& lock);

// What stands at `path` when it is not a plain file, for a message: "a symbolic link", "a
// directory", "a pipe" or "not a plain file".
std::string NotPlainFileKind(const std::string& path);
