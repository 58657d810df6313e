// The schedule file path from the command line or from the program's own place.
#include "planedt/schedule_path.h"

#include "machine/program_directory.h"

std::string DirectoryPart(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string SiblingPath(std::string_view path, std::string_view name) {
  return DirectoryPart(path) + std::string(name);
}

std::string SchedulePathFromArguments(int argc, char** argv) {
  if (argc > 1) return argv[1];
  return ProgramDirectory(argc > 0 ? argv[0] : "planedt") + "yotei.dat";
}
