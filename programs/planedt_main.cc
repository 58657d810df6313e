// The schedule editor: edits the schedule file named on the command line, or yotei.dat beside it.
#include <cstdio>
#include <string>

#include "machine/terminal.h"
#include "planedt/editor_loop.h"
#include "planedt/schedule_path.h"

int main(int argc, char** argv) {
  std::string path = SchedulePathFromArguments(argc, argv);
  if (!StartTerminal()) {
    std::fprintf(stderr, "planedt: standard input and output must be a terminal\n");
    return 1;
  }
  int result = RunPlanEditor(path);
  StopTerminal();
  if (result != 0) std::fprintf(stderr, "planedt: cannot read or create %s\n", path.c_str());
  return result;
}
