// The modes' arguments, files and messages; what they compute lives in the files beside this one.
#include "calendar_io/calendar_modes.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calendar_io/agenda.h"
#include "calendar_io/ics_export.h"
#include "calendar_io/ics_import.h"
#include "machine/clock.h"
#include "machine/dos_text.h"
#include "machine/sjis.h"
#include "planedt/schedule_path.h"
#include "planedt/temp_rewrite.h"

namespace {

// Exit statuses of the modes besides their own 0 and 1.
constexpr int EXIT_USAGE = 2;

const char* const EXPORT_USAGE =
    "usage: planedt --export-ics [SCHEDULE]\n"
    "  Writes the schedule as one iCalendar calendar (UTF-8) to standard output: an event for each\n"
    "  entry, repeating entries as rules, \"#\" as priority 1. Lines that fit no date form are left\n"
    "  out and counted on standard error. SCHEDULE defaults to yotei.dat beside planedt.\n";
const char* const IMPORT_USAGE =
    "usage: planedt --import-ics FILE.ics [SCHEDULE]\n"
    "  Adds the events of FILE.ics to the schedule: single events as dated entries, yearly, monthly\n"
    "  and weekly rules as repeating entries, other rules as their dates from today up to one year\n"
    "  ahead (told on standard error). Entries already in the schedule are not added again.\n";
const char* const AGENDA_USAGE =
    "usage: planedt --agenda [DAYS] [SCHEDULE]\n"
    "  Prints the entries of today and the next DAYS-1 days (default 1), one line each, with the\n"
    "  holidays of Japan marked (\"祝\") and important entries as \"重要\", in the terminal's encoding.\n"
    "  Exit status 0 when there are entries, 1 when there are none, 2 when the schedule cannot be\n"
    "  read or the agenda not written.\n"
    "  A SCHEDULE named by digits alone is given with a directory, as ./7.\n";

bool WantsHelp(const std::vector<std::string_view>& args) {
  for (std::string_view arg : args) {
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

int UsageError(const char* usage, const char* problem) {
  std::fprintf(stderr, "planedt: %s\n%s", problem, usage);
  return EXIT_USAGE;
}

// A message for the terminal from UTF-8, in the locale's encoding.
std::string ForTerminal(std::string_view utf8) { return LocaleIsUtf8() ? std::string(utf8) : Utf8ToSjis(utf8); }

CalendarDate Today() {
  DateTime now = SystemLocalTime(SystemClockMs() / 1000);
  return DatePlusDays(now.year, now.month, now.day, 0);
}

std::string SchedulePath(const char* program, const std::vector<std::string_view>& args, size_t index) {
  return index < args.size() ? std::string(args[index]) : DefaultSchedulePath(program);
}

// The schedule's lines, each kept whole with its line end as read; false when it cannot be read.
bool ReadScheduleLines(const std::string& path, std::vector<std::string>* lines) {
  std::vector<TextLine> read;
  if (ReadTextLines(path, read) != 0) {
    std::fprintf(stderr, "planedt: cannot read %s\n", path.c_str());
    return false;
  }
  for (TextLine& line : read) lines->push_back(std::move(line.text) + (line.ended ? "\n" : ""));
  return true;
}

// Writes to standard output; false, with a message, when it could not be written whole.
bool WriteOut(const std::string& text, const char* what) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  std::fprintf(stderr, "planedt: cannot write %s to standard output\n", what);
  return false;
}

int ExportMode(const char* program, const std::vector<std::string_view>& args) {
  if (WantsHelp(args)) return std::fputs(EXPORT_USAGE, stdout), 0;
  if (args.size() > 1) return UsageError(EXPORT_USAGE, "too many arguments");
  std::string path = SchedulePath(program, args, 0);
  std::vector<std::string> lines;
  if (!ReadScheduleLines(path, &lines)) return 1;
  std::error_code error;
  std::string identity = std::filesystem::weakly_canonical(path, error).string();
  if (error) identity = path;
  IcsExport result = ExportSchedule(lines, identity, Today(), SystemClockMs() / 1000);
  if (!WriteOut(result.calendar, "the calendar")) return 1;
  if (result.leftOut > 0) {
    std::fprintf(stderr, "planedt: %d line%s of %s fit%s no date form and %s left out\n", result.leftOut,
                 result.leftOut == 1 ? "" : "s", path.c_str(), result.leftOut == 1 ? "s" : "",
                 result.leftOut == 1 ? "was" : "were");
  }
  return 0;
}

bool ReadWholeFile(const std::string& path, std::string* content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  *content = bytes.str();
  return !in.bad();
}

int ImportMode(const char* program, const std::vector<std::string_view>& args) {
  if (WantsHelp(args)) return std::fputs(IMPORT_USAGE, stdout), 0;
  if (args.empty()) return UsageError(IMPORT_USAGE, "no iCalendar file given");
  if (args.size() > 2) return UsageError(IMPORT_USAGE, "too many arguments");
  std::string icsPath(args[0]);
  std::string path = SchedulePath(program, args, 1);
  std::string ics;
  if (!ReadWholeFile(icsPath, &ics)) {
    std::fprintf(stderr, "planedt: cannot read %s\n", icsPath.c_str());
    return 1;
  }
  IcsImport events;
  if (ReadIcsEvents(ics, Today(), &events) != ICS_READ) {
    std::fprintf(stderr, "planedt: %s is not an iCalendar file (it holds no VCALENDAR); %s was not changed\n",
                 icsPath.c_str(), path.c_str());
    return 1;
  }
  for (const std::string& note : events.notes) std::fprintf(stderr, "planedt: %s\n", ForTerminal(note).c_str());
  int added = 0;
  switch (AddScheduleLines(path, events.lines, &added)) {
    case REWRITE_OK:
      std::printf("planedt: %d entr%s added to %s, %d already there\n", added, added == 1 ? "y" : "ies", path.c_str(),
                  static_cast<int>(events.lines.size()) - added);
      return 0;
    case REWRITE_NOT_READ:
      std::fprintf(stderr, "planedt: cannot read %s; it was not changed\n", path.c_str());
      return 1;
    default:
      std::fprintf(stderr, "planedt: cannot write %s; it was not changed\n", path.c_str());
      return 1;
  }
}

// The days of the agenda from a text of digits: 1 to MAX_AGENDA_DAYS, 0 for anything else.
constexpr int MAX_AGENDA_DAYS = 36600;

int AgendaDays(std::string_view text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  int days = std::stoi(std::string(text));
  return days <= MAX_AGENDA_DAYS ? days : 0;
}

int AgendaMode(const char* program, const std::vector<std::string_view>& args) {
  if (WantsHelp(args)) return std::fputs(AGENDA_USAGE, stdout), 0;
  int days = 1;
  size_t next = 0;
  if (!args.empty() && args[0].find_first_not_of("0123456789") == std::string_view::npos) {
    days = AgendaDays(args[0]);
    if (days == 0) return UsageError(AGENDA_USAGE, "DAYS must be a number from 1 to 36600");
    next = 1;
  }
  if (args.size() > next + 1) return UsageError(AGENDA_USAGE, "too many arguments");
  std::string path = SchedulePath(program, args, next);
  std::vector<std::string> lines;
  if (!ReadScheduleLines(path, &lines)) return EXIT_USAGE;
  std::vector<std::string> agenda = AgendaLines(lines, Today(), days);
  std::string shown;
  for (const std::string& line : agenda) shown += line;
  if (!WriteOut(LocaleIsUtf8() ? SjisToUtf8(shown) : shown, "the agenda")) return EXIT_USAGE;
  return agenda.empty() ? 1 : 0;
}

}  // namespace

const char* const CALENDAR_MODES_USAGE =
    "  planedt --export-ics [SCHEDULE]        the schedule as iCalendar on standard output\n"
    "  planedt --import-ics FILE.ics [SCHEDULE]   adds the events of an iCalendar file\n"
    "  planedt --agenda [DAYS] [SCHEDULE]     the entries of the coming days on standard output\n";

int RunCalendarMode(int argc, char** argv) {
  if (argc < 2) return -1;
  std::string_view mode = argv[1];
  std::vector<std::string_view> args(argv + 2, argv + argc);
  const char* program = argv[0];
  if (mode == "--export-ics") return ExportMode(program, args);
  if (mode == "--import-ics") return ImportMode(program, args);
  if (mode == "--agenda") return AgendaMode(program, args);
  return -1;
}
