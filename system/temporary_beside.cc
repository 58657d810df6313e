// A nameless temporary file in the directory of the file worked on (O_TMPFILE, or a unique name
// removed at once).
#include "system/temporary_beside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "system/sibling_path.h"

namespace {

// The directory that holds what `path` names in the end; false for a link to nothing or a loop,
// errno then says which.
bool DirectoryOf(const std::string& path, std::string* directory) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved != nullptr) {
    *directory = DirectoryPart(resolved);
    std::free(resolved);
    return true;
  }
  int error = errno;
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0) {
    // Something stands there, yet its end cannot be found: nothing goes beside a dangling link.
    errno = error;
    return false;
  }
  *directory = DirectoryPart(path);
  if (directory->empty()) *directory = "./";
  return true;
}

}  // namespace

std::FILE* OpenTemporaryBeside(const std::string& path, const std::string& prefix) {
  std::string directory;
  if (!DirectoryOf(path, &directory)) return nullptr;
  int fd = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
    std::string name = directory + prefix.substr(DirectoryPart(prefix).size()) + "XXXXXX";
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) unlink(name.c_str());
  }
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "w+");
  if (file == nullptr) {
    int error = errno;
    close(fd);
    errno = error;
  }
  return file;
}
