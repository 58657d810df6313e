// planedt-sync in planedt's place.
#include "planedt/sync_handover.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "home/launcher_home.h"
#include "system/process.h"

namespace {

const char* const SYNC_PROGRAM = "planedt-sync";

}  // namespace

int HandOverToSync(char* const* argv) {
  // The file itself, not argv[0]: a planedt started through a link elsewhere still finds its
  // helper. Without /proc, planedt is found as the shell found it.
  std::string running = RunningProgramFile();
  std::string sync = ProgramDirectory(running.empty() ? argv[0] : running) + SYNC_PROGRAM;
  // argv[0] stays planedt's: the helper then finds the default schedule as planedt would.
  int error = ReplaceProcess(sync, argv);
  std::fprintf(stderr, "planedt: cannot run %s: %s\n", sync.c_str(), std::strerror(error));
  return 1;
}
