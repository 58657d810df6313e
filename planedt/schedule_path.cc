// The schedule file path from the command line or from the program's own place.
#include "planedt/schedule_path.h"

#include <unistd.h>

#include <cstdlib>

std::string DirectoryPart(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string SiblingPath(std::string_view path, std::string_view name) {
  return DirectoryPart(path) + std::string(name);
}

std::string ProgramPath(std::string_view argv0, std::string_view searchPath) {
  if (argv0.find('/') != std::string_view::npos || argv0.empty()) return std::string(argv0);
  size_t start = 0;
  while (start <= searchPath.size()) {
    size_t end = searchPath.find(':', start);
    if (end == std::string_view::npos) end = searchPath.size();
    // An empty entry of PATH stands for the current directory.
    std::string directory(searchPath.substr(start, end - start));
    std::string candidate = directory.empty() ? std::string(argv0) : directory + "/" + std::string(argv0);
    if (access(candidate.c_str(), X_OK) == 0) return directory.empty() ? "./" + candidate : candidate;
    start = end + 1;
  }
  return std::string(argv0);
}

std::string SchedulePathFromArguments(int argc, char** argv) {
  if (argc > 1) return argv[1];
  const char* searchPath = std::getenv("PATH");
  std::string program = ProgramPath(argc > 0 ? argv[0] : "", searchPath ? searchPath : "");
  return SiblingPath(program, "yotei.dat");
}
