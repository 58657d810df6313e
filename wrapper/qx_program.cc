// The wrapper qx as a command.
#include "wrapper/qx_program.h"

#include <cstdlib>

#include "home/launcher_home.h"
#include "terminal/ambiguous_handover.h"
#include "wrapper/qx_wrapper.h"

namespace {

std::string WrapperHelp(const std::string& programPath) {
  LauncherHome home = FindLauncherHome(ProgramDirectory(programPath));
  return "Usage: qx [--no-mouse] [PAGE [ENTRY [MODE]]]\n"
         "       qx --help | --version\n"
         "Starts the launcher qxmenu beside it and, after each launch, runs\n"
         "QX3_TEMP.BAT (the entry's directory and command) and starts the launcher\n"
         "again on the same page and entry, until the launcher is quit. PAGE, ENTRY\n"
         "and MODE are passed on to qxmenu; --no-mouse keeps the mouse off in it and\n"
         "in the programs it starts (as QX_MOUSE=0 does).\n"
         "\n"
         "Keys: the launcher's, listed by qxmenu --help. Ctrl-C stops only the\n"
         "program launched, never the way back to the launcher.\n"
         "\n"
         + DescribeLauncherHome(home) +
         "Files there:\n"
         "  QX3_TEMP.BAT  the launch the launcher wrote\n"
         "Environment: QX_HOME, XDG_CONFIG_HOME, QX_MOUSE (as for qxmenu);\n"
         "QX_AMBIGUOUS wide or narrow, else qx asks the terminal once how wide it\n"
         "draws ambiguous characters and sets it for the programs it starts.\n"
         "Exit status: 0 after the launcher was quit, 128 + N when signal N ended it\n"
         "(130 for Ctrl-C, 131 for Ctrl-\\, 129 for a hangup, 143 for SIGTERM), 1 when\n"
         "the launcher failed or QX3_TEMP.BAT could not be run, 2 on a usage error.\n"
         "More in the manual page: man qx.\n";
}

}  // namespace

const ProgramSpec& WrapperProgram() {
  static const ProgramSpec program{"qx", {{"no-mouse", ""}}, WrapperHelp};
  return program;
}

int RunWrapperProgram(const CommandLine& line) {
  // The launched entries change qx's directory; the launcher started afterwards must still find
  // the same home.
  LauncherHome home = FindLauncherHome(ProgramDirectory(line.programPath));
  if (home.kind == HOME_FROM_QX_HOME) setenv("QX_HOME", home.directory.c_str(), 1);
  // Through the environment the option reaches every launcher qx starts, and the editor too.
  if (line.Option("no-mouse") != nullptr) setenv("QX_MOUSE", "0", 1);
  // Asked here once, the terminal's answer reaches them all the same way: no start waits for it.
  HandAmbiguousWidthOn();
  std::vector<const char*> argv = line.ProgramAndOperands();
  return RunWrapper(static_cast<int>(argv.size()), argv.data());
}
