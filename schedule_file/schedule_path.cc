// The schedule file path from the command line, or the default from the program's place.
#include "schedule_file/schedule_path.h"

#include <sys/stat.h>

#include "home/home_files.h"
#include "home/launcher_home.h"

namespace {

constexpr char PORTABLE_SCHEDULE_FILE[] = "yotei.dat";

enum class DefaultFor { EDITOR, COMMAND_LINE };

// The editor run by hand keeps the old program's file beside it; the command-line modes follow
// the launcher once a portable copy has one.
std::string DefaultSchedulePath(const std::string& programPath, DefaultFor whom) {
  std::string programs = ProgramDirectory(programPath);
  LauncherHome home = FindLauncherHome(programs);
  if (home.kind != HOME_BESIDE_PROGRAMS) return home.directory + HOME_SCHEDULE_FILE;
  struct stat info {};
  bool hasLauncher = stat((programs + MENU_CONFIG_FILE).c_str(), &info) == 0;
  if (whom == DefaultFor::COMMAND_LINE && hasLauncher) return programs + HOME_SCHEDULE_FILE;
  return programs + PORTABLE_SCHEDULE_FILE;
}

}  // namespace

std::string SchedulePathFromArguments(int argc, const char* const* argv) {
  if (argc > 1) return argv[1];
  return DefaultSchedulePath(argc > 0 ? argv[0] : "planedt", DefaultFor::EDITOR);
}

std::string LauncherSchedulePath(const std::string& programPath) {
  return DefaultSchedulePath(programPath, DefaultFor::COMMAND_LINE);
}
