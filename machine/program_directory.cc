// Finding the directory a program was started from, made absolute.
#include "machine/program_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a program counts; S_ISREG refuses directories, which
  // usually have the execute bit too.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The PATH directory that holds `name` (an empty PATH element is the current directory); the
// current directory when none does.
std::string SearchPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string list = path != nullptr ? path : "";
  size_t start = 0;
  // The <= lets an empty last element be tried: for "/bin:" start becomes 5, the list's size, and
  // the element is taken as ".". An unset PATH gives one such element.
  while (start <= list.size()) {
    size_t colon = list.find(':', start);
    if (colon == std::string::npos) colon = list.size();
    std::string directory = colon > start ? list.substr(start, colon - start) : std::string(".");
    std::string candidate = directory;
    candidate.append("/").append(name);
    if (IsExecutableFile(candidate)) return directory;
    start = colon + 1;
  }
  return ".";
}

std::string Absolute(const std::string& directory) {
  char resolved[PATH_MAX];
  // Links and ".." are resolved here. When realpath fails, as for a directory that does not exist,
  // the path is only joined to the current directory, unresolved.
  if (realpath(directory.c_str(), resolved) != nullptr) return resolved;
  if (!directory.empty() && directory[0] == '/') return directory;
  char cwd[PATH_MAX];
  return getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd) + "/" + directory : directory;
}

}  // namespace

std::string ProgramDirectory(const std::string& programPath) {
  size_t slash = programPath.rfind('/');
  std::string directory;
  // For "/prog" the slash is at 0 and the part before it is empty, so the root is named outright.
  if (slash == std::string::npos) directory = SearchPath(programPath);
  else directory = slash == 0 ? "/" : programPath.substr(0, slash);
  std::string home = Absolute(directory);
  // The root already ends in "/" and must not become "//".
  if (home.empty() || home.back() != '/') home += '/';
  return home;
}
