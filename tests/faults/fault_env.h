// Faults made real for one test: a file-size limit standing in for a full disk, and the
// permissions of an ordinary user, under which read-only files and directories stay read-only.
#pragma once
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <utility>
#include <vector>

// While it lives no file of this process can grow past `bytes`: a write that would go further
// fails with EFBIG (SIGXFSZ is ignored), as on a disk that has just filled up.
struct FullDisk {
  explicit FullDisk(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  struct rlimit saved {};
  void (*savedHandler)(int) = SIG_DFL;
};

// The user "nobody" (65534) while it lives, when the tests run as root, for whom permission bits
// would not count; nothing changes for an ordinary user. `active` is false when the switch failed.
struct OrdinaryUser {
  OrdinaryUser() {
    if (geteuid() != 0) return;
    groups.resize(static_cast<size_t>(getgroups(0, nullptr)));
    getgroups(static_cast<int>(groups.size()), groups.data());
    switched = setgroups(0, nullptr) == 0 && setegid(65534) == 0 && seteuid(65534) == 0;
    active = switched;
  }
  ~OrdinaryUser() {
    if (!switched) return;
    seteuid(0);
    setegid(0);
    setgroups(groups.size(), groups.data());
  }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

  std::vector<gid_t> groups;
  bool switched = false;
  bool active = true;
};

// Gives a file or directory `mode` while it lives, and its old mode back afterwards.
struct ModeFor {
  ModeFor(std::string target, mode_t mode) : path(std::move(target)) {
    struct stat info {};
    stat(path.c_str(), &info);
    saved = info.st_mode & 07777;
    chmod(path.c_str(), mode);
  }
  ~ModeFor() { chmod(path.c_str(), saved); }
  ModeFor(const ModeFor&) = delete;
  ModeFor& operator=(const ModeFor&) = delete;

  std::string path;
  mode_t saved = 0;
};

inline mode_t FileMode(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}
