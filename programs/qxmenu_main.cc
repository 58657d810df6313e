// The launcher qxmenu: takes over the terminal, runs the launcher and ends with its exit code.
#include <cstdio>

#include "launcher/main_loop.h"
#include "machine/terminal.h"

int main(int argc, char** argv) {
  if (!StartTerminal()) {
    std::fprintf(stderr, "qxmenu: standard input and output must be a terminal\n");
    return 2;
  }
  int exitCode = RunLauncher(argc, argv);
  StopTerminal();
  return exitCode;
}
