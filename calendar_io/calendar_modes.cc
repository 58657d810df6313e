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
#include "system/ending_signals.h"
#include "system/file_lock.h"
#include "system/sibling_path.h"

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "planedt: %s\nTry 'planedt --help' for more information.\n", problem.c_str());
  return EXIT_USAGE;
}

std::string ForTerminal(std::string_view utf8) { return LocaleIsUtf8() ? std::string(utf8) : Utf8ToSjis(utf8); }

CalendarDate Today() {
  DateTime now = SystemLocalTime(SystemClockMs() / 1000);
  return DatePlusDays(now.year, now.month, now.day, 0);
}

std::string SchedulePath(const CommandLine& line, size_t index) {
  const char* argv[] = {line.programPath.c_str(), index < line.operands.size() ? line.operands[index].c_str() : nullptr};
  return SchedulePathFromArguments(index < line.operands.size() ? 2 : 1, argv);
}

std::string ScheduleIdentity(const std::string& path) {
  std::error_code error;
  std::string identity = std::filesystem::weakly_canonical(path, error).string();
  return error ? path : identity;
}

namespace {

// The schedule opened to be read one line at a time; false, with a message, when it cannot be.
bool OpenSchedule(const std::string& path, PieceReader* reader) {
  if (OpenPieceReader(path, *reader) == 0) return true;
  std::fprintf(stderr, "planedt: cannot read %s\n", path.c_str());
  return false;
}

// The reader's lines, each whole with its line end, one at a time.
ScheduleLineSource LinesOf(PieceReader& reader) {
  return [&reader](std::string& line) { return ReadPiece(reader, WHOLE_LINE, line) == 0; };
}

// Closes the schedule; false, with a message, when it could not be read to its end.
bool CloseSchedule(const std::string& path, PieceReader* reader) {
  if (ClosePieceReader(*reader) == 0) return true;
  std::fprintf(stderr, "planedt: cannot read %s\n", path.c_str());
  return false;
}

// Takes a piece for standard output; false once a write failed.
bool PutOut(std::string_view text) { return std::fwrite(text.data(), 1, text.size(), stdout) == text.size(); }

// Flushes standard output; false, with a message, when it could not be written whole.
bool FlushOut(const char* what) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  std::fprintf(stderr, "planedt: cannot write %s to standard output\n", what);
  return false;
}

int ExportMode(const CommandLine& line) {
  if (line.operands.size() > 1) return UsageError("--export-ics takes one SCHEDULE at most");
  std::string path = SchedulePath(line, 0);
  PieceReader schedule;
  if (!OpenSchedule(path, &schedule)) return 1;
  IcsStreamed result = StreamSchedule(LinesOf(schedule), ScheduleIdentity(path), Today(), SystemClockMs() / 1000, PutOut);
  bool read = CloseSchedule(path, &schedule);
  if (!FlushOut("the calendar") || !result.written || !read) return 1;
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

int ImportMode(const CommandLine& line) {
  if (line.operands.empty()) return UsageError("--import-ics needs the FILE.ics to read");
  if (line.operands.size() > 2) return UsageError("--import-ics takes FILE.ics and one SCHEDULE at most");
  const std::string& icsPath = line.operands[0];
  std::string path = SchedulePath(line, 1);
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
    case RewriteResult::OK:
      std::printf("planedt: %d entr%s added to %s, %d already there\n", added, added == 1 ? "y" : "ies", path.c_str(),
                  static_cast<int>(events.lines.size()) - added);
      return 0;
    case RewriteResult::NOT_READ:
      std::fprintf(stderr, "planedt: cannot read %s; it was not changed\n", path.c_str());
      return 1;
    case RewriteResult::BUSY:
      std::fprintf(stderr, "planedt: %s is in use by an editor; it was not changed\n", path.c_str());
      return 1;
    case RewriteResult::LOCK_NOT_PLAIN: {
      std::string lock = SiblingPath(path, "yotei.lck");
      std::fprintf(stderr, "planedt: yotei.lck is not a plain file: %s is %s; %s was not changed\n", lock.c_str(),
                   NotPlainFileKind(lock).c_str(), path.c_str());
      return 1;
    }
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

int AgendaMode(const CommandLine& line) {
  int days = 1;
  size_t next = 0;
  if (!line.operands.empty() && line.operands[0].find_first_not_of("0123456789") == std::string::npos) {
    days = AgendaDays(line.operands[0]);
    if (days == 0) return UsageError("DAYS of --agenda must be a number from 1 to 36600");
    next = 1;
  }
  if (line.operands.size() > next + 1) return UsageError("--agenda takes DAYS and one SCHEDULE at most");
  std::string path = SchedulePath(line, next);
  PieceReader schedule;
  if (!OpenSchedule(path, &schedule)) return EXIT_USAGE;
  bool utf8 = LocaleIsUtf8();
  size_t shown = PutAgenda(LinesOf(schedule), Today(), days,
                           [utf8](const std::string& line) { PutOut(utf8 ? SjisToUtf8(line) : line); });
  if (!CloseSchedule(path, &schedule) || !FlushOut("the agenda")) return EXIT_USAGE;
  return shown == 0 ? 1 : 0;
}

}  // namespace

int RunCalendarMode(const CommandLine& line) {
  bool exporting = line.Option("export-ics") != nullptr;
  bool importing = line.Option("import-ics") != nullptr;
  bool agenda = line.Option("agenda") != nullptr;
  if (exporting + importing + agenda == 0) return NO_CALENDAR_MODE;
  if (exporting + importing + agenda > 1) return UsageError("give one of --export-ics, --import-ics and --agenda");
  // A file that may not grow past a limit fails its write, which is then told, instead of ending
  // the program without a word and leaving its temporary file behind.
  IgnoreFileSizeSignal();
  return importing ? ImportMode(line) : agenda ? AgendaMode(line) : ExportMode(line);
}
