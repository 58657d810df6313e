// Finding the directory a program was started from, made absolute, and the launcher's home.
#include "home/launcher_home.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "home/home_files.h"

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The PATH directory that holds `name` (an empty PATH element is the current directory); the
// current directory when none does.
std::string SearchPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string list = path != nullptr ? path : "";
  size_t start = 0;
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
  if (realpath(directory.c_str(), resolved) != nullptr) return resolved;
  if (!directory.empty() && directory[0] == '/') return directory;
  char cwd[PATH_MAX];
  return getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd) + "/" + directory : directory;
}

std::string WithSlash(std::string directory) {
  if (directory.empty() || directory.back() != '/') directory += '/';
  return directory;
}

// Judged with the effective ids, those that new files are made with.
bool IsWritableDirectory(const std::string& directory) {
  return faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// An environment variable, empty when it is not set.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// XDG_CONFIG_HOME counts only when absolute, as the XDG base directory rules say.
std::string UserConfigDirectory() {
  std::string xdg = Variable("XDG_CONFIG_HOME");
  if (!xdg.empty() && xdg[0] == '/') return WithSlash(xdg);
  std::string home = Variable("HOME");
  if (home.empty()) {
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr) home = entry->pw_dir;
  }
  return WithSlash(home) + ".config/";
}

}  // namespace

std::string ProgramDirectory(const std::string& programPath) {
  size_t slash = programPath.rfind('/');
  std::string directory;
  if (slash == std::string::npos) directory = SearchPath(programPath);
  else directory = slash == 0 ? "/" : programPath.substr(0, slash);
  return WithSlash(Absolute(directory));
}

std::string InstallMarkPath(const std::string& programDirectory) {
  return WithSlash(programDirectory) + QX_INSTALL_MARK;
}

LauncherHome FindLauncherHome(const std::string& programDirectory) {
  // Made absolute here: qx changes directory between launches and must keep finding the same home.
  std::string qxHome = Variable("QX_HOME");
  if (!qxHome.empty()) return {WithSlash(Absolute(qxHome)), HOME_FROM_QX_HOME};
  // An installed bin directory may well be writable (~/.local/bin, or /usr/local/bin for root),
  // and is still no place for one user's files.
  if (FileExists(InstallMarkPath(programDirectory))) return {UserConfigDirectory() + "qxmenu/", HOME_INSTALLED};
  if (FileExists(programDirectory + MENU_CONFIG_FILE) || IsWritableDirectory(programDirectory)) {
    return {WithSlash(programDirectory), HOME_BESIDE_PROGRAMS};
  }
  return {UserConfigDirectory() + "qxmenu/", HOME_PER_USER};
}

int CreateLauncherHome(const LauncherHome& home) {
  if (home.kind == HOME_BESIDE_PROGRAMS) return 0;
  const std::string& path = home.directory;
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

std::string DescribeLauncherHome(const LauncherHome& home) {
  const char* why = home.kind == HOME_FROM_QX_HOME ? "set by QX_HOME"
                    : home.kind == HOME_INSTALLED  ? "per user: an installed copy"
                    : home.kind == HOME_PER_USER   ? "per user: the programs' directory is not writable"
                                                   : "beside the programs: a portable copy";
  return "The launcher's home: " + home.directory + "\n  (" + why + ")\n";
}
