// Writable and private directories, checked with lstat so that a link planted there is refused.
#include "system/private_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Judged with the effective ids, those that new files are made with and owned by.
bool DirectoryWritable(const std::string& path) { return faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0; }

bool MakePrivateDirectory(const std::string& path) {
  mkdir(path.c_str(), 0700);
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 077) == 0 && DirectoryWritable(path);
}

unsigned CurrentUserId() { return static_cast<unsigned>(geteuid()); }
