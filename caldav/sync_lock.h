// The sync's own lock beside the schedule: two syncs of one schedule (a timer's and one started
// by hand) take turns, while the schedule's lock stays free for the editor through the network's
// slow part.
#pragma once
#include <functional>
#include <string>

#include "system/file_lock.h"

// The lock's name beside the schedule file (as yotei.lck and yotei.dav are).
constexpr char SYNC_LOCK_NAME[] = "yotei.dlk";

// How long a sync waits for another of the same schedule: long enough for a first sync of a
// large calendar, short enough that a sync stuck elsewhere is told within a timer's period.
constexpr int SYNC_WAIT_SECONDS = 300;

enum class SyncLockResult {
  TAKEN,            // held now, at once or after a wait
  STILL_HELD,       // another sync kept it through the whole wait
  UNAVAILABLE,      // the lock file cannot be made or opened (a directory not writable)
  NOT_PLAIN_FILE,   // a link, directory or pipe stands at its name
};

std::string SyncLockPath(const std::string& schedulePath);

// Takes the sync's lock of `schedulePath` into `lock`. When another sync holds it, `waiting` is
// called once before the wait of SYNC_WAIT_SECONDS, so that the wait can be said.
SyncLockResult LockSync(const std::string& schedulePath, FileLock& lock, const std::function<void()>& waiting);
