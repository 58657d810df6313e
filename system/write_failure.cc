// What stands at the name is asked first: a link to nothing fails with EEXIST or ENOENT, whose
// own words would mislead.
#include "system/write_failure.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// The target of the symbolic link at `path`, empty when it is none.
std::string LinkTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return "";
  std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4096) + 1);
  ssize_t length = readlink(path.c_str(), target.data(), target.size());
  return length > 0 ? std::string(target.data(), static_cast<size_t>(length)) : "";
}

}  // namespace

std::string WriteFailureReason(const std::string& path, int error) {
  std::string target = LinkTarget(path);
  struct stat info {};
  if (!target.empty() && stat(path.c_str(), &info) != 0) {
    return errno == ELOOP ? "it is a loop of links" : "it is a link to " + target + ", which is not there";
  }
  switch (error) {
    case 0:
      return "";
    case ENOSPC:
      return "the disk is full";
    case EDQUOT:
      return "the disk quota is used up";
    case EFBIG:
      return "the file size limit is reached";
    case EROFS:
      return "the file system is mounted read-only";
    case EACCES:
    case EPERM:
      return "no permission to write there";
    default:
      return std::strerror(error);
  }
}
