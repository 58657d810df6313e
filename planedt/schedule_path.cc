// The schedule file path from the command line, or the default from the program's place.
#include "planedt/schedule_path.h"

#include "machine/program_directory.h"

std::string DirectoryPart(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string SiblingPath(std::string_view path, std::string_view name) {
  return DirectoryPart(path) + std::string(name);
}

std::string SchedulePathFromArguments(int argc, const char* const* argv) {
  if (argc > 1) return argv[1];
  std::string programs = ProgramDirectory(argc > 0 ? argv[0] : "planedt");
  LauncherHome home = FindLauncherHome(programs);
  if (home.kind == HOME_BESIDE_PROGRAMS) return programs + "yotei.dat";
  return home.directory + "QX3YOTEI.CFG";
}
