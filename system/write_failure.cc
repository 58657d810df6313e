// The words of a failed write: the link that leads nowhere looked at first, then the error.
#include "system/write_failure.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

std::string WriteFailureReason(const std::string& path, int error) {
  struct stat link {}, target {};
  if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && stat(path.c_str(), &target) != 0) {
    return errno == ELOOP ? path + " is a loop of links" : path + " is a link that leads nowhere";
  }
  switch (error) {
    case ENOSPC:
      return "the disk is full";
    case EDQUOT:
      return "the disk quota is used up";
    case EFBIG:
      return "the file size limit is reached";
    case EROFS:
      return "the file system is read-only";
    case EACCES:
    case EPERM:
      return "permission denied";
    default:
      return std::strerror(error);
  }
}
