// The schedule file path from the command line, or the default from the program's place.
#include "schedule_file/schedule_path.h"

#include "home/home_files.h"
#include "home/launcher_home.h"

std::string SchedulePathFromArguments(int argc, const char* const* argv) {
  if (argc > 1) return argv[1];
  std::string programs = ProgramDirectory(argc > 0 ? argv[0] : "planedt");
  LauncherHome home = FindLauncherHome(programs);
  if (home.kind == HOME_BESIDE_PROGRAMS) return programs + "yotei.dat";
  return home.directory + HOME_SCHEDULE_FILE;
}
