// The schedule editor planedt as a command.
#include "planedt/planedt_program.h"

#include <sys/stat.h>

#include "home/home_files.h"
#include "home/launcher_home.h"
#include "planedt/editor_loop.h"
#include "schedule_file/calendar_choice.h"
#include "schedule_file/schedule_path.h"

namespace {

// Which schedule the modes take without SCHEDULE, before the modes themselves.
std::string ModesDefaultHelp(const std::string& programPath) {
  // The path is worked out from programPath when the help is asked for, so it names the place that
  // holds for this user and this copy. The leading "\n" is the blank line that parts the modes
  // from the editor's help, and no blank line follows, because CALENDAR_MODES_HELP is joined on
  // directly.
  return "\n"
         "Command-line modes, without a terminal. Without SCHEDULE: " + LauncherSchedulePath(programPath) + "\n"
         "  (the launcher's schedule in its home, in a portable copy too once it holds\n"
         "  QX3_MENU.CFG; yotei.dat beside planedt in one without); until it is made it\n"
         "  is an empty one to --agenda, --due and --search.\n";
}

// Fixed text, with no part filled in at run time: defaults and limits such as 15, 10080 and 300 s
// are typed out here, so a change to a mode has to be made here too. Each option named here needs
// its row in PlanedtProgram. In the --due example "\\n" prints as \n, so the line can be copied
// into a shell. Its numbers fit together: with the current minute left out, a run at 10:00 covers
// 10:01 to 10:10 and the one at 10:10 starts from 10:11, so no entry is told twice.
const char* const CALENDAR_MODES_HELP =
    "  planedt --export-ics [SCHEDULE]\n"
    "      the schedule as iCalendar (UTF-8) on standard output; lines that fit no\n"
    "      date form are left out and counted on standard error\n"
    "  planedt --import-ics [--dry-run] FILE.ics [SCHEDULE]\n"
    "      adds the events of every VCALENDAR in FILE.ics that the schedule does not\n"
    "      hold yet; an event imported before under the same UID and changed since\n"
    "      takes the place of its old lines (kept in yotei.uid beside SCHEDULE);\n"
    "      rules no line can hold come in as their dates from today up to one year\n"
    "      ahead, each told on standard error; --dry-run prints what it would do,\n"
    "      one line for each event, and changes nothing\n"
    "  planedt --agenda [DAYS] [SCHEDULE]\n"
    "      the entries of today and the next DAYS-1 days (default 1), holidays of\n"
    "      Japan marked, in the locale's encoding; exit status 0 with entries, 1\n"
    "      without, 2 when the schedule cannot be read (a SCHEDULE of digits only is\n"
    "      given as ./7); entries of a day without a time first, then by time\n"
    "  planedt --sync URL [--quiet] [SCHEDULE]\n"
    "      makes the schedule and the CalDAV calendar at URL agree both ways: new\n"
    "      lines go up, events made there come down, deletions and changes go\n"
    "      either way; where both sides changed an entry both versions are kept.\n"
    "      The user and password come from ~/.netrc (not readable by others);\n"
    "      https, or http to this machine only. yotei.dav beside SCHEDULE records\n"
    "      the last sync. The calendar must exist there. A second sync of SCHEDULE\n"
    "      waits for the first, up to 300 s. A summary line (none with --quiet), or\n"
    "      what failed, on standard error.\n"
    "      Run by planedt-sync, which must lie beside planedt's file.\n"
    "  planedt --refresh [--quiet]\n"
    "      brings each calendar of QX3_CALS.CFG in the launcher's home up to date\n"
    "      in its own copy cals/NAME.dat there: an ics: address is fetched (one\n"
    "      request when unchanged since the last fetch) or an ics: file read, and\n"
    "      converted by the import into the whole of its copy; a caldav: calendar\n"
    "      is synced both ways as --sync does. Exit status 0 when every calendar\n"
    "      was fetched, 1 when one was not: each named on standard error, its last\n"
    "      copy kept. Run by planedt-sync, as --sync; the sync's timer runs it too.\n"
    "  planedt --add LINE [SCHEDULE]\n"
    "      adds LINE (in the locale's encoding) at the schedule's end when it is a\n"
    "      line of one of the forms, e.g. \"2027/01/05@10:00-11:00,meeting\",\n"
    "      \"**/25,payday\" or \"fri@18:00,practice\"; exit status 2, the file left\n"
    "      alone, for a line of no form or a character Shift-JIS does not have\n"
    "  planedt --due [--all-day] [MINUTES] [SCHEDULE]\n"
    "      the timed entries that start within the next MINUTES (default 15, at\n"
    "      most 10080, a week; not one starting in this minute), past midnight\n"
    "      too, as the agenda shows them; with --all-day the entries without a\n"
    "      time of those days as well; exit status as for --agenda. Run every 10\n"
    "      minutes, for a desktop notice of each entry once (planedt-remind.timer\n"
    "      does):\n"
    "      planedt --due 10 | xargs -r -d '\\n' -n1 notify-send\n"
    "  planedt --search TEXT [SCHEDULE]\n"
    "      the lines whose entry text holds TEXT, each after its line number and a\n"
    "      colon; exit status as for --agenda\n"
    "  planedt --holidays [YEAR]\n"
    "      the days off of Japan in YEAR (default this year), one a line with its\n"
    "      name, in the locale's encoding: from syukujitsu.csv, the Cabinet Office's\n"
    "      list, in the launcher's home for the years it covers (\"file\"), else by\n"
    "      the holiday law, which holds for every year from 1948 on (\"law\"); exit\n"
    "      status 0 with days, 1 without (before 1948)\n"
    "Export, import and add end with 1 when a file cannot be read or written, is in\n"
    "use by an editor, or FILE.ics is no iCalendar file (the schedule is then not\n"
    "changed); the sync with 1 when the server cannot be reached, refuses the\n"
    "login, fails or answers nonsense (nothing is lost on either side), or when\n"
    "planedt-sync cannot be run.\n";

std::string PlanedtHelp(const std::string& programPath) {
  // An argument list of the program's name alone, passed below with a count of 1: it stands for a
  // start without FILE, so the help shows the default that RunScheduleEditor gets from the same
  // function. The list has no closing null pointer, so the count must stay equal to its length.
  // The pointer is borrowed from programPath, which outlives the call.
  const char* argv[] = {programPath.c_str()};
  LauncherHome home = FindLauncherHome(ProgramDirectory(programPath));
  // The pieces are joined without separators, so each must bring its own line end; the text of
  // DescribeLauncherHome too runs straight into "Beside FILE". The editor's part comes first, then
  // the modes with their own default schedule, since the two defaults are described by different
  // rules.
  return "Usage: planedt [--no-mouse] [--] [FILE]\n"
         "       planedt [--no-mouse] --calendar NAME\n"
         "       planedt --help | --version\n"
         "The schedule editor: adds, edits, copies, deletes and sorts the lines of the\n"
         "schedule FILE (Shift-JIS, CR LF) and moves past entries out to yotei.old\n"
         "beside it. \"--\" lets FILE begin with \"-\". --calendar NAME edits the\n"
         "calendar NAME of the launcher's QX3_CALS.CFG: a file: one, or the copy of a\n"
         "caldav: one, which the next --refresh syncs; never an ics: subscription,\n"
         "which the next --refresh replaces (exit status 2).\n"
         "\n"
         "Keys: Up Down line, Left Right or PageUp PageDown page, Home End start and\n"
         "end, A or F1 add, E F2 Insert or Return edit, C or F3 copy, D F4 or Delete\n"
         "delete, S or F5 sort, O or F6 move past entries out, / find a text in the\n"
         "entry texts (from the line after the cursor, round to the start), ESC end.\n"
         "Mouse: a click on an entry moves there, a double click edits it, a click on\n"
         "the bottom line runs that command; --no-mouse or QX_MOUSE=0 leaves it off.\n"
         "\n"
         "Without FILE: " + SchedulePathFromArguments(1, argv) + "\n"
         "  (the launcher's schedule in its home when installed, yotei.dat beside\n"
         "  planedt in a portable copy)\n"
         + DescribeLauncherHome(home) +
         "Beside FILE: yotei.tmp and six characters while a change is written,\n"
         "  yotei.lck the lock each change holds, yotei.jnl while past entries move,\n"
         "  yotei.old for past entries, yotei.uid what imports made, yotei.id the\n"
         "  identity the export's UIDs carry.\n"
         "Environment: QX_HOME, XDG_CONFIG_HOME, QX_MOUSE (as for qxmenu).\n"
         "Exit status: 0 after ESC, 1 when FILE can be neither read nor made, 2 on a\n"
         "usage error or without a terminal.\n"
         + ModesDefaultHelp(programPath) + CALENDAR_MODES_HELP +
         "More in the manual page: man planedt (the screens' Japanese in English too).\n";
}

}  // namespace

// The editor's own option (--no-mouse) and the calendar modes'.
const ProgramSpec& PlanedtProgram() {
  // Built at the first call and kept until the program ends. The second string names the value an
  // option takes, as for sync and calendar, and is empty for the others. The spellings are looked
  // up again as plain strings, for instance Option("calendar") below and Option("sync") in
  // planedt's main, so a renamed row must be renamed there as well. The help is held as a
  // function, so its text is only put together when it is called.
  static const ProgramSpec program{
      "planedt", {{"no-mouse", ""},
                  {"export-ics", ""},
                  {"import-ics", ""},
                  {"dry-run", ""},
                  {"agenda", ""},
                  {"sync", "URL"},
                  {"add", ""},
                  {"due", ""},
                  {"all-day", ""},
                  {"search", ""},
                  {"quiet", ""},
                  {"holidays", ""},
                  {"refresh", ""},
                  {"calendar", "NAME"}}, PlanedtHelp};
  // Callers share this one object; planedt-sync copies it before it sets a help of its own, which
  // leaves this one as it is.
  return program;
}

namespace {

// Looked up anew at each call, nothing is kept. File and directory names are joined straight onto
// the result, which therefore has to end with "/".
std::string HomeOf(const CommandLine& line) { return FindLauncherHome(ProgramDirectory(line.programPath)).directory; }

}  // namespace

// Main gets here only after CheckCalendarToEdit has let the command line pass and RunCalendarMode
// has found no mode to run. The path is settled in steps: FILE or the default first, then
// --calendar in place of either.
ProgramEnd RunScheduleEditor(const CommandLine& line) {
  std::vector<const char*> argv = line.ProgramAndOperands();
  // The size serves as argc: 1 means no FILE and gives the default schedule, 2 or more takes the
  // first operand.
  std::string path = SchedulePathFromArguments(static_cast<int>(argv.size()), argv.data());
  if (const std::string* name = line.Option("calendar")) {
    // A synced calendar edited before its first refresh: its copy is made in the folder of
    // calendars, and goes up at the next refresh.
    CreateLauncherHome(FindLauncherHome(ProgramDirectory(line.programPath)));
    // mkdir makes one level only, so the home has to be created before it. Its result is not
    // looked at, because from the second run on the directory normally exists already and the call
    // fails harmlessly.
    mkdir((HomeOf(line) + CALENDAR_COPIES_DIRECTORY).c_str(), 0777);
    // Replaces the path found above, even one given as FILE.
    path = ChooseCalendar(HomeOf(line), *name).path;
  }
  // The launcher's home may not be there yet when the editor is started by hand first.
  if (line.operands.empty()) CreateLauncherHome(FindLauncherHome(ProgramDirectory(line.programPath)));
  int result = RunPlanEditor(path);
  // The message is handed back with the status instead of being printed here, while the terminal
  // is still taken; it is empty when the editor ended with 0.
  return {result, result != 0 ? "cannot read or create " + path : ""};
}
