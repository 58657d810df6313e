// Work done in a second process, as a second program on the same files: a child that runs a
// function and ends with its result, and one that holds the schedule's lock until told to let go.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "system/file_lock.h"
#include "schedule_file/schedule_lock.h"

// Starts a child that runs `work` and ends with its result, without any clean-up of this process.
inline pid_t StartChild(const std::function<int()>& work) {
  pid_t pid = fork();
  if (pid == 0) _exit(work());
  return pid;
}

// The exit status of the child, or 128 + the signal that ended it.
inline int WaitChild(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline int RunInChild(const std::function<int()>& work) { return WaitChild(StartChild(work)); }

// The exit status of a child that ends with the result `result`.
template <typename Result>
int ExitStatusOf(Result result) {
  return static_cast<int>(result);
}

// Another process holding the schedule's lock while this object lives; `taken` says it got it.
struct LockHolder {
  LockHolder(const std::string& schedulePath, LockKind kind) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(ready[0]);
      close(release[1]);
      FileLock lock;
      char answer = LockScheduleFile(schedulePath, kind, lock) == LOCK_TAKEN ? 'y' : 'n';
      if (write(ready[1], &answer, 1) != 1) _exit(1);
      char ignored;
      // Held until the other end closes.
      while (read(release[0], &ignored, 1) > 0) {}
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char answer = 'n';
    taken = read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
    releaseFd = release[1];
  }
  ~LockHolder() { Release(); }
  void Release() {
    if (releaseFd < 0) return;
    close(releaseFd);
    releaseFd = -1;
    WaitChild(pid);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  pid_t pid = -1;
  int releaseFd = -1;
  bool taken = false;
};
