// The schedule editor planedt as a command.
#include "planedt/planedt_program.h"

#include <cstdio>
#include <cstring>

#include "machine/ending_signals.h"
#include "machine/program_directory.h"
#include "machine/terminal.h"
#include "planedt/editor_loop.h"
#include "planedt/schedule_path.h"

namespace {

constexpr int NO_TERMINAL = 2;

std::string PlanEditorHelp(const std::string& programPath) {
  const char* argv[] = {programPath.c_str()};
  LauncherHome home = FindLauncherHome(ProgramDirectory(programPath));
  return "Usage: planedt [--no-mouse] [--] [FILE]\n"
         "       planedt --help | --version\n"
         "The schedule editor: adds, edits, copies, deletes and sorts the lines of the\n"
         "schedule FILE (Shift-JIS, CR LF) and moves past entries out to yotei.old\n"
         "beside it. \"--\" lets FILE begin with \"-\".\n"
         "\n"
         "Keys: Up Down line, Left Right or PageUp PageDown page, Home End start and\n"
         "end, A or F1 add, E F2 Insert or Return edit, C or F3 copy, D F4 or Delete\n"
         "delete, S or F5 sort, O or F6 move past entries out, ESC end.\n"
         "Mouse: a click on an entry moves there, a double click edits it, a click on\n"
         "the bottom line runs that command; --no-mouse or QX_MOUSE=0 leaves it off.\n"
         "\n"
         "Without FILE: " + SchedulePathFromArguments(1, argv) + "\n"
         "  (the launcher's schedule in its home when installed, yotei.dat beside\n"
         "  planedt in a portable copy)\n"
         + DescribeLauncherHome(home) +
         "Beside FILE: yotei.tmp and six characters while a change is written,\n"
         "  yotei.lck the lock each change holds, yotei.jnl while past entries move,\n"
         "  yotei.old for past entries.\n"
         "Environment: QX_HOME, XDG_CONFIG_HOME, QX_MOUSE (as for qxmenu).\n"
         "Exit status: 0 after ESC, 1 when FILE can be neither read nor made, 2 on a\n"
         "usage error or without a terminal.\n";
}

}  // namespace

const ProgramSpec& PlanEditorProgram() {
  static const ProgramSpec program{"planedt", {{"no-mouse", ""}}, PlanEditorHelp};
  return program;
}

int RunPlanEditorProgram(const CommandLine& line) {
  std::vector<const char*> argv = line.ProgramAndOperands();
  std::string path = SchedulePathFromArguments(static_cast<int>(argv.size()), argv.data());
  // A file that may not grow (ulimit -f) fails the write, which is reported, instead of ending
  // the program in full-screen use.
  IgnoreFileSizeSignal();
  if (!StartTerminal(line.Option("no-mouse") != nullptr ? NO_MOUSE : USE_MOUSE)) {
    std::fprintf(stderr, "planedt: standard input and output must be a terminal that TERM describes with cursor addressing\n");
    return NO_TERMINAL;
  }
  // The launcher's home may not be there yet when the editor is started by hand first.
  if (line.operands.empty()) CreateLauncherHome(FindLauncherHome(ProgramDirectory(line.programPath)));
  int result = RunPlanEditor(path);
  StopTerminal();
  if (result != 0) std::fprintf(stderr, "planedt: cannot read or create %s\n", path.c_str());
  return result;
}
