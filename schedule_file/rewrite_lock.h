// The editor's hold on the schedule file for one rewrite: its lock taken alone, and what a killed
// editor left put right first (an overwrite in place or a move cut short, temporary files).
#pragma once
#include <string>

#include "schedule_file/rewrite_result.h"
#include "system/file_lock.h"

// OK with the lock held in `lock`; BUSY when another editor kept it through the wait;
// LOCK_NOT_PLAIN when the lock's name holds a link, directory or pipe; NOT_WRITTEN when no lock
// can be had here or a move cut short cannot be put right
// (nothing may be rewritten then).
RewriteResult BeginScheduleRewrite(const std::string& path, FileLock& lock, LockWait wait = LOCK_WAIT_BRIEFLY);

// At the editor's start: puts right what a killed editor left, when the lock is free; a lock
// held by another editor leaves that to it, without a wait.
void RecoverScheduleFiles(const std::string& path);
