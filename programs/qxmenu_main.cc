// The launcher qxmenu: reads its command line, then takes over the terminal and runs the launcher.
#include "launcher/launcher_program.h"
#include "terminal/full_screen.h"

int main(int argc, char** argv) {
  CommandLine line;
  int end = ReadCommandLine(LauncherProgram(), argc, argv, line);
  return end != RUN_PROGRAM ? end : RunFullScreen(LauncherProgram(), line, RunLauncherProgram);
}
