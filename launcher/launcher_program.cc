// The launcher qxmenu as a command.
#include "launcher/launcher_program.h"

#include <cstring>

#include "launcher/main_loop.h"
#include "home/launcher_home.h"

namespace {

// Differs from the two codes RunLauncher ends with, 0 after a launch and 1 after quitting, so a
// caller can tell a failed start from either.
constexpr int START_FAILED = 2;

// Adjacent literals are joined before any + applies, so this is one text, the home's description,
// then another text. The description in the middle is what makes + work, since two bare literals
// cannot be added.
std::string LauncherHelp(const std::string& programPath) {
  // The same lookup as in RunLauncherProgram, so the help describes the home a start by this path
  // would use; CreateLauncherHome is not called here.
  LauncherHome home = FindLauncherHome(ProgramDirectory(programPath));
  // PAGE and ENTRY count from 0, as WriteLaunchBatch puts them on the restart line, while the
  // screen counts from 1: PAGE 0 ENTRY 0 is the slot that a move shows as P:1 N:1. The ranges are
  // typed by hand and must follow PAGE_COUNT and ENTRIES_PER_PAGE.
  return "Usage: qxmenu [--no-mouse] [PAGE [ENTRY [MODE]]]\n"
         "       qxmenu --help | --version\n"
         "The launcher: 10 pages of 9 entries, a clock, a calendar with Japanese\n"
         "holidays and the schedule. Start it through qx, which runs the chosen entry\n"
         "and starts it again on the same PAGE (0-9) and ENTRY (0-8); MODE is the\n"
         "screen mode qx passes back.\n"
         "\n"
         "Keys: Up Down entry, Left Right page, Return or 1-9 launch, E edit,\n"
         "D M C delete, move, copy, Space page list, @ settings, / schedule day,\n"
         "O coming schedule, PageDown PageUp Home calendar month, F1 schedule editor\n"
         "(planedt), H or End help, ESC quit after asking, Q quit.\n"
         "Mouse: a click selects an entry, a second click launches it; the wheel moves\n"
         "over the menu and turns the calendar; --no-mouse or QX_MOUSE=0 leaves the\n"
         "mouse to the terminal's own text selection.\n"
         "\n"
         + DescribeLauncherHome(home) +
         "Files there:\n"
         "  QX3_MENU.CFG  pages, entries and settings (made at the first start)\n"
         "  QX3_MENU.LCK  its lock, shared by the launchers on this home\n"
         "  QX3YOTEI.CFG  the schedule, edited with F1\n"
         "  QX3_BAT.CFG   the collective batch file (optional)\n"
         "  QX3_TEMP.BAT  the launch for qx\n"
         "  QX3YOTEI.TMP  the schedule cache, kept for the day's next starts (for a\n"
         "                read-only home in $XDG_RUNTIME_DIR/qxmenu/, else in\n"
         "                $TMPDIR/qxmenu-UID/)\n"
         "  QX3YOTEI.STP  the day and the schedule the cache was made for\n"
         "Environment: QX_HOME the home, always; XDG_CONFIG_HOME the home is its\n"
         "qxmenu/ when the programs' directory is not writable; QX_MOUSE=0 no mouse;\n"
         "QX_REMIND=MINUTES[,MINUTES] tells of each timed entry on the bottom row, with\n"
         "the bell, when it starts within MINUTES, until a key or its start, and of\n"
         "all-day entries on their day (from QX_REMIND_DAY=HH:MM) and the evening before\n"
         "(from QX_REMIND_EVE=HH:MM);\n"
         "QX_REMIND_COMMAND a shell command started then, with QX_REMIND_TEXT and\n"
         "QX_REMIND_TIME (e.g. notify-send \"$QX_REMIND_TIME\" \"$QX_REMIND_TEXT\"),\n"
         "ended when it runs longer than QX_REMIND_TIMEOUT seconds (60) or the\n"
         "launcher ends.\n"
         "Exit status: 0 after a launch, 1 after quitting, 2 on a usage error or\n"
         "without a terminal.\n"
         "More in the manual page: man qxmenu (the screens' Japanese in English too).\n";
}

}  // namespace

const ProgramSpec& LauncherProgram() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid. The help goes in as a function because its text depends on the program's path.
  static const ProgramSpec program{"qxmenu", {{"no-mouse", ""}}, LauncherHelp};
  return program;
}

ProgramEnd RunLauncherProgram(const CommandLine& line) {
  LauncherHome home = FindLauncherHome(ProgramDirectory(line.programPath));
  // The home has to exist before RunLauncher starts. A nonzero result is an errno value, which
  // strerror turns into words, and the launcher is then not run.
  if (int error = CreateLauncherHome(home); error != 0)
    return {START_FAILED, "cannot make the directory " + home.directory + ": " + std::strerror(error)};
  // A named local, because RunLauncher gets a bare pointer into it that must stay valid until the
  // launcher returns.
  std::vector<const char*> argv = line.ProgramAndOperands();
  return {RunLauncher(static_cast<int>(argv.size()), argv.data()), ""};
}
