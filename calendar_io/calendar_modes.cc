// The modes' arguments, files and messages; what they compute lives in the files beside this one.
#include "calendar_io/calendar_modes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calendar_io/added_line.h"
#include "calendar_io/agenda.h"
#include "calendar_io/due_entries.h"
#include "calendar_io/entry_text.h"
#include "calendar_io/holiday_listing.h"
#include "calendar_io/ics_export.h"
#include "calendar_io/ics_import.h"
#include "calendar_io/import_merge.h"
#include "home/home_files.h"
#include "home/launcher_home.h"
#include "machine/clock.h"
#include "machine/sjis.h"
#include "machine/visible_text.h"
#include "schedule/holiday_calendar.h"
#include "schedule/holiday_list_file.h"
#include "schedule_file/schedule_file.h"
#include "schedule_file/import_record.h"
#include "schedule_file/calendar_choice.h"
#include "schedule_file/line_find.h"
#include "schedule_file/schedule_append.h"
#include "schedule_file/schedule_identity.h"
#include "schedule_file/schedule_path.h"
#include "schedule_file/schedule_view.h"
#include "schedule_file/temp_rewrite.h"
#include "system/ending_signals.h"
#include "system/file_lock.h"
#include "system/sibling_path.h"
#include "system/write_failure.h"

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "planedt: %s\nTry 'planedt --help' for more information.\n", problem.c_str());
  return EXIT_USAGE;
}

std::string ForTerminal(std::string_view utf8) {
  return VisibleControls(LocaleIsShiftJis() ? Utf8ToSjis(utf8) : std::string(utf8));
}

DateTime Now() { return SystemLocalTime(SystemClockMs() / 1000); }

CalendarDate Today() {
  DateTime now = Now();
  return DatePlusDays(now.year, now.month, now.day, 0);
}

std::string SchedulePath(const CommandLine& line, size_t index) {
  return index < line.operands.size() ? line.operands[index] : LauncherSchedulePath(line.programPath);
}

std::string ScheduleToChange(const CommandLine& line, size_t index) {
  if (index >= line.operands.size()) CreateLauncherHome(FindLauncherHome(ProgramDirectory(line.programPath)));
  return SchedulePath(line, index);
}

std::string ScheduleIdentity(const std::string& path) {
  KeptIdentity kept = MakeScheduleIdentity(path);
  return kept.name.empty() ? ScheduleRealPath(path) : kept.name;
}

namespace {

// The schedule opened to be read one line at a time; false, with a message, when it cannot be.
bool OpenSchedule(const std::string& path, ScheduleFile* schedule) {
  ScheduleOpen opened = OpenScheduleFile(path, *schedule);
  if (opened == ScheduleOpen::OPENED) return true;
  if (opened == ScheduleOpen::BUSY) std::fprintf(stderr, "planedt: %s is being rewritten; try again\n", path.c_str());
  else std::fprintf(stderr, "planedt: cannot read %s\n", path.c_str());
  return false;
}

// The schedule's lines, each whole with its line end, one at a time.
ScheduleLineSource LinesOf(ScheduleFile& schedule) {
  return [&schedule](std::string& line) { return ReadScheduleLine(schedule, line); };
}

// Closes the schedule; false, with a message, when it could not be read to its end.
bool CloseSchedule(const std::string& path, ScheduleFile* schedule) {
  if (CloseScheduleFile(*schedule)) return true;
  std::fprintf(stderr, "planedt: cannot read %s\n", path.c_str());
  return false;
}

// The launcher's home, where its list of calendars and of holidays lie.
std::string LauncherHomeOf(const CommandLine& line) {
  return FindLauncherHome(ProgramDirectory(line.programPath)).directory;
}

// The holidays the launcher's calendar shows: the list in its home for the years it covers, the
// law for the others; a list that cannot be taken is named on standard error.
HolidayCalendar HomeHolidays(const CommandLine& line) {
  std::string path = LauncherHomeOf(line) + HOLIDAY_LIST_FILE;
  HolidayList list = ReadHolidayListFile(path);
  switch (list.read) {
    case HolidayListRead::READ:
    case HolidayListRead::ABSENT:
      break;
    case HolidayListRead::NOT_READABLE:
      std::fprintf(stderr, "planedt: cannot read %s; the holidays are the law's\n", path.c_str());
      break;
    case HolidayListRead::NOT_OF_FORM:
      std::fprintf(stderr, "planedt: %s is not the Cabinet Office's list of holidays; the holidays are the law's\n",
                   path.c_str());
      break;
  }
  return HolidayCalendar(list.days);
}

// Takes a piece for standard output; false once a write failed.
bool PutOut(std::string_view text) { return std::fwrite(text.data(), 1, text.size(), stdout) == text.size(); }

// Flushes standard output; false, with a message, when it could not be written whole.
bool FlushOut(const char* what) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  std::fprintf(stderr, "planedt: cannot write %s to standard output\n", what);
  return false;
}

// A line of the schedule (Shift-JIS, without its line end) for a message.
std::string Shown(const std::string& line) { return SjisToUtf8(BlankControls(line)); }

int ExportMode(const CommandLine& line) {
  if (line.operands.size() > 1) return UsageError("--export-ics takes one SCHEDULE at most");
  std::string path = SchedulePath(line, 0);
  ScheduleFile schedule;
  if (!OpenSchedule(path, &schedule)) return 1;
  IcsStreamed result = StreamSchedule(LinesOf(schedule), ScheduleIdentity(path), Today(), SystemClockMs() / 1000, PutOut);
  bool read = CloseSchedule(path, &schedule);
  if (!FlushOut("the calendar") || !result.written || !read) return 1;
  int noForm = result.leftOut - result.dayless;
  if (noForm > 0) {
    std::fprintf(stderr, "planedt: %d line%s of %s fit%s no date form and %s left out\n", noForm,
                 noForm == 1 ? "" : "s", path.c_str(), noForm == 1 ? "s" : "", noForm == 1 ? "was" : "were");
  }
  for (const DaylessLine& dayless : result.daylessNamed) {
    std::fprintf(stderr, "planedt: %s:%ld: %s falls on no day and was left out\n", path.c_str(), dayless.number,
                 ForTerminal(Shown(dayless.line)).c_str());
  }
  int unnamed = result.dayless - static_cast<int>(result.daylessNamed.size());
  if (unnamed > 0) {
    std::fprintf(stderr, "planedt: %d more line%s of %s fall%s on no day and %s left out\n", unnamed,
                 unnamed == 1 ? "" : "s", path.c_str(), unnamed == 1 ? "s" : "", unnamed == 1 ? "was" : "were");
  }
  if (result.controlsBlanked > 0) {
    std::fprintf(stderr, "planedt: %d entr%s of %s held control characters, written as blanks\n",
                 result.controlsBlanked, result.controlsBlanked == 1 ? "y" : "ies", path.c_str());
  }
  return 0;
}

// Why a change of the schedule did not happen, on standard error; exit status 1.
// The message of a change of the schedule `path` that failed; `error` is errno as the failed write
// left it.
int ReportRewriteFailure(RewriteResult result, const std::string& path, int error) {
  switch (result) {
    case RewriteResult::NOT_READ:
      std::fprintf(stderr, "planedt: cannot read %s; it was not changed\n", path.c_str());
      break;
    case RewriteResult::BUSY:
      std::fprintf(stderr, "planedt: %s is in use by an editor; it was not changed\n", path.c_str());
      break;
    case RewriteResult::LOCK_NOT_PLAIN: {
      std::string lock = SiblingPath(path, "yotei.lck");
      std::fprintf(stderr, "planedt: yotei.lck is not a plain file: %s is %s; %s was not changed\n", lock.c_str(),
                   NotPlainFileKind(lock).c_str(), path.c_str());
      break;
    }
    case RewriteResult::NOT_WRITTEN:
      std::fprintf(stderr, "planedt: cannot write %s: %s; it was not changed\n", path.c_str(),
                   WriteFailureReason(path, error).c_str());
      break;
    default:
      std::fprintf(stderr, "planedt: cannot write %s; it was not changed\n", path.c_str());
      break;
  }
  return 1;
}

// The lines of an event in a dry run's line: all of a few, the first and the last of many.
std::string ShownLines(const std::vector<std::string>& lines) {
  if (lines.size() > 3) return Shown(lines.front()) + " ... " + Shown(lines.back());
  std::string shown;
  for (const std::string& line : lines) shown += (shown.empty() ? "" : " | ") + Shown(line);
  return shown;
}

// What the import would do with one event, in one line.
std::string DryRunLine(const ImportedEvent& event, const EventOutcome& outcome) {
  std::string how;
  if (event.form == EventForm::DATED) {
    how = " as " + std::to_string(event.lines.size()) + (event.lines.size() == 1 ? " dated occurrence (" : " dated occurrences (") +
          event.reason + ")";
  }
  switch (outcome.action) {
    case ImportAction::ADDED:
      return "added " + EventName(event) + how + ": " + ShownLines(outcome.added);
    case ImportAction::UPDATED:
      return "updated (same UID) " + EventName(event) + how + ": " + ShownLines(outcome.removed) + " -> " +
             ShownLines(outcome.added);
    case ImportAction::UPDATED_KEPT_OLD:
      return "updated (same UID) " + EventName(event) + how + ", the line made before kept beside (changed since): " +
             ShownLines(outcome.added);
    case ImportAction::ALREADY_THERE:
      return "already there " + EventName(event) + how;
    case ImportAction::LEFT_OUT:
      return "left out " + EventName(event) + ": " + event.reason;
    case ImportAction::CANCELLED:
      return "cancelled " + EventName(event) + (outcome.removed.empty() ? "" : ": " + ShownLines(outcome.removed) + " taken out");
  }
  return "";
}

int ImportMode(const CommandLine& line) {
  if (line.operands.empty()) return UsageError("--import-ics needs the FILE.ics to read");
  if (line.operands.size() > 2) return UsageError("--import-ics takes FILE.ics and one SCHEDULE at most");
  bool dryRun = line.Option("dry-run") != nullptr;
  const std::string& icsPath = line.operands[0];
  std::string path = dryRun ? SchedulePath(line, 1) : ScheduleToChange(line, 1);
  std::FILE* ics = std::fopen(icsPath.c_str(), "r");
  if (ics == nullptr) {
    std::fprintf(stderr, "planedt: cannot read %s\n", icsPath.c_str());
    return 1;
  }
  // Each event is merged as it is read, and told at once; those an earlier import read are known
  // by the record without parsing them again.
  IcsSink to;
  to.note = [&](std::string&& note) { std::fprintf(stderr, "planedt: %s: %s\n", icsPath.c_str(), ForTerminal(note).c_str()); };
  int copyError = 0;
  EventFeed feed = [&](RecordStore& known, const std::function<void(ImportedEvent&&)>& take) {
    to.event = take;
    IcsReadResult read = StreamIcsEvents(ics, Today(), to, &known, path);
    copyError = errno;
    return read;
  };
  int added = 0, lines = 0, updated = 0;
  bool toldAll = true;
  OutcomeSink told = [&](const ImportedEvent& event, const EventOutcome& outcome) {
    if (dryRun) toldAll &= PutOut(ForTerminal(DryRunLine(event, outcome)) + "\n");
    added += static_cast<int>(outcome.added.size());
    lines += static_cast<int>(event.lines.size());
    if (outcome.action == ImportAction::UPDATED || outcome.action == ImportAction::UPDATED_KEPT_OLD) updated++;
    if (!dryRun && outcome.action == ImportAction::UPDATED_KEPT_OLD) {
      std::fprintf(stderr, "planedt: %s: %s\n", path.c_str(),
                   ForTerminal(EventName(event) + ": the line an earlier import made of it was changed since; it stays "
                               "beside the updated one").c_str());
    }
  };
  // An import only reads the identity: where none is kept, no export gave it.
  ScheduleImport done = StreamIntoSchedule(path, ReadScheduleIdentity(path).name, feed, Today(), dryRun, told);
  int writeError = errno;
  std::fclose(ics);
  if (done.result != RewriteResult::OK) return ReportRewriteFailure(done.result, path, writeError);
  switch (done.read) {
    case ICS_READ:
      break;
    case ICS_NOT_READ:
      std::fprintf(stderr, "planedt: cannot read %s; %s was not changed\n", icsPath.c_str(), path.c_str());
      return 1;
    case ICS_NOT_COPIED:
      std::fprintf(stderr, "planedt: cannot copy %s to a temporary file beside %s: %s; %s was not changed\n",
                   icsPath.c_str(), path.c_str(), WriteFailureReason(path, copyError).c_str(), path.c_str());
      return 1;
    case ICS_NOT_ICALENDAR:
      std::fprintf(stderr, "planedt: %s is not an iCalendar file (it holds no VCALENDAR); %s was not changed\n",
                   icsPath.c_str(), path.c_str());
      return 1;
  }
  if (!done.recordWritten) {
    std::fprintf(stderr, "planedt: cannot write %s, the record of this import beside %s, or its temporary file: %s; "
                 "a later import of these events cannot tell their updates\n", ImportRecordPath(path).c_str(),
                 path.c_str(), WriteFailureReason(path, writeError).c_str());
  }
  if (dryRun) {
    if (!FlushOut("what the import would do") || !toldAll) return 1;
    std::printf("planedt: dry run: %d entr%s would be added to %s, %d already there; nothing was changed\n", added,
                added == 1 ? "y" : "ies", path.c_str(), lines - added);
    return 0;
  }
  std::printf("planedt: %d entr%s added to %s, %d already there", added, added == 1 ? "y" : "ies", path.c_str(),
              lines - added);
  if (updated > 0) std::printf(", %d event%s updated in place", updated, updated == 1 ? "" : "s");
  std::printf("\n");
  return 0;
}

constexpr int MAX_AGENDA_DAYS = 36600;

// The operands [COUNT] [SCHEDULE] of a mode: a first operand of digits only (an empty one too) is
// the count, from `least` to `most`.
struct CountOperand {
  const char* option;
  const char* name;
  int least;
  int most;
};

// Reads the count into `count` (left as it is without one) and the index of the schedule's
// operand; 0 when both were read, else the exit status to end with.
int ReadCountOperand(const CommandLine& line, const CountOperand& operand, int* count, size_t* scheduleIndex) {
  std::string mode = std::string("--") + operand.option;
  size_t next = 0;
  if (!line.operands.empty() && line.operands[0].find_first_not_of("0123456789") == std::string::npos) {
    const std::string& digits = line.operands[0];
    *count = digits.empty() || digits.size() > 5 ? -1 : std::stoi(digits);
    if (*count < operand.least || *count > operand.most) {
      return UsageError(std::string(operand.name) + " of " + mode + " must be a number from " +
                        std::to_string(operand.least) + " to " + std::to_string(operand.most));
    }
    next = 1;
  }
  if (line.operands.size() > next + 1) return UsageError(mode + " takes " + operand.name + " and one SCHEDULE at most");
  *scheduleIndex = next;
  return 0;
}

// What a listing mode makes of the schedules' lines: their lines handed to `put`, and their count.
using ScheduleListing = std::function<size_t(const std::vector<CalendarLines>& schedules, const AgendaPut& put)>;

// A calendar of the view or a line of the list that is not shown, named on standard error.
void NameLeftOut(const std::string& problem) { std::fprintf(stderr, "planedt: %s\n", VisibleControls(problem).c_str()); }

// Whether a default schedule is not there at all: the launcher's before the editor ever made it,
// which has nothing in it yet, as a cron job started on a fresh install must be told quietly.
bool DefaultScheduleMissing(const CommandLine& line, size_t index, const std::string& path) {
  struct stat info {};
  return index >= line.operands.size() && stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// The listing on standard output in the locale's encoding, of the schedule at operand `index` and
// then of the calendars of the launcher's list, each read once line by line: exit status 0 with
// lines, 1 without, 2 when the schedule could not be read or the lines not written. A default
// schedule not made yet is an empty one; a calendar that cannot be read is named and left out.
constexpr size_t LISTING_BLOCK_BYTES = 64 * 1024;

int ShowListing(const CommandLine& line, size_t index, const char* what, const ScheduleListing& listing) {
  std::string path = SchedulePath(line, index);
  ScheduleView view = ViewSchedules(LauncherHomeOf(line), path);
  for (const std::string& problem : view.problems) NameLeftOut(problem);
  // Made once: the line sources hold on to their files.
  auto files = std::make_unique<ScheduleFile[]>(view.schedules.size());
  bool scheduleOpened = !DefaultScheduleMissing(line, index, path);
  if (scheduleOpened && !OpenSchedule(path, &files[0])) return EXIT_USAGE;
  std::vector<CalendarLines> schedules;
  if (scheduleOpened) schedules.push_back({"", LinesOf(files[0])});
  std::vector<size_t> opened;
  for (size_t i = 1; i < view.schedules.size(); i++) {
    if (OpenScheduleFile(view.schedules[i].path, files[i]) != ScheduleOpen::OPENED) {
      NameLeftOut(CalendarNotRead(view.schedules[i]));
      continue;
    }
    schedules.push_back({view.schedules[i].calendar, LinesOf(files[i])});
    opened.push_back(i);
  }
  bool sjis = LocaleIsShiftJis();
  // Whole lines are gathered and converted a block at a time: one conversion per line was most
  // of a large agenda's time.
  std::string block;
  auto putBlock = [&] {
    PutOut(sjis ? block : SjisToUtf8(block));
    block.clear();
  };
  size_t shown = listing(schedules, [&](const std::string& text) {
    block += text;
    if (block.size() >= LISTING_BLOCK_BYTES) putBlock();
  });
  putBlock();
  for (size_t i : opened) {
    if (!CloseScheduleFile(files[i])) NameLeftOut(CalendarNotRead(view.schedules[i]));
  }
  if ((scheduleOpened && !CloseSchedule(path, &files[0])) || !FlushOut(what)) return EXIT_USAGE;
  return shown == 0 ? 1 : 0;
}

int AgendaMode(const CommandLine& line) {
  int days = 1;
  size_t schedule = 0;
  if (int failed = ReadCountOperand(line, {"agenda", "DAYS", 1, MAX_AGENDA_DAYS}, &days, &schedule)) return failed;
  HolidayCalendar holidays = HomeHolidays(line);
  return ShowListing(line, schedule, "the agenda",
                     [days, &holidays](const std::vector<CalendarLines>& schedules, const AgendaPut& put) {
    return PutAgenda(schedules, Today(), days, holidays, put);
  });
}

constexpr int DEFAULT_DUE_MINUTES = 15;

int DueMode(const CommandLine& line) {
  int minutes = DEFAULT_DUE_MINUTES;
  size_t schedule = 0;
  if (int failed = ReadCountOperand(line, {"due", "MINUTES", 1, MAX_DUE_MINUTES}, &minutes, &schedule)) return failed;
  DueAllDay allDay = line.Option("all-day") != nullptr ? DueAllDay::LISTED : DueAllDay::LEFT_OUT;
  HolidayCalendar holidays = HomeHolidays(line);
  return ShowListing(line, schedule, "the entries due",
                     [minutes, allDay, &holidays](const std::vector<CalendarLines>& schedules, const AgendaPut& put) {
    return PutDueLines(schedules, Now(), minutes, allDay, holidays, put);
  });
}

int AddMode(const CommandLine& line) {
  if (line.operands.empty()) return UsageError("--add needs the LINE to add");
  if (line.operands.size() > 2) return UsageError("--add takes LINE and one SCHEDULE at most");
  std::string path = ScheduleToChange(line, 1);
  std::string added;
  std::string problem = CommandTextToSjis(line.operands[0], &added);
  if (problem.empty()) problem = AddedLineProblem(added, Today().year);
  if (!problem.empty()) {
    std::fprintf(stderr, "planedt: %s; %s was not changed\n", ForTerminal(problem).c_str(), path.c_str());
    return EXIT_USAGE;
  }
  RewriteResult result = MakeMissingSchedule(path);
  // Past every line, as the rule of add puts it: an append, whatever the schedule's size.
  if (result == RewriteResult::OK) result = AppendScheduleLine(path, added);
  return result == RewriteResult::OK ? 0 : ReportRewriteFailure(result, path, errno);
}

// "12:" and the line, as grep -n shows a match; "[NAME] " before it for a calendar's, numbered in its own file.
int SearchMode(const CommandLine& line) {
  if (line.operands.empty()) return UsageError("--search needs the TEXT to find");
  if (line.operands.size() > 2) return UsageError("--search takes TEXT and one SCHEDULE at most");
  std::string needle;
  std::string problem = CommandTextToSjis(line.operands[0], &needle);
  if (needle.empty() && problem.empty()) problem = "the TEXT is empty";
  if (!problem.empty()) return UsageError("--search: " + ForTerminal(problem));
  return ShowListing(line, 1, "the lines found", [&needle](const std::vector<CalendarLines>& schedules, const AgendaPut& put) {
    size_t found = 0;
    std::string read;
    for (const CalendarLines& schedule : schedules) {
      for (size_t number = 1; schedule.next(read); number++) {
        if (!LineTextContains(read, needle)) continue;
        put(CalendarMark(schedule.calendar) + std::to_string(number) + ":" + BlankControls(WithoutLineEnd(read)) + "\n");
        found++;
      }
    }
    return found;
  });
}

constexpr int LAST_HOLIDAY_YEAR = 9999;

// The days off of YEAR (this year without one): the launcher's list of holidays for the years it
// covers, the law for the others; exit status 0 with days, 1 without (before the law).
int HolidaysMode(const CommandLine& line) {
  if (line.operands.size() > 1) return UsageError("--holidays takes one YEAR at most");
  int year = Today().year;
  if (!line.operands.empty()) {
    const std::string& digits = line.operands[0];
    year = digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos
               ? 0
               : std::stoi(digits);
    if (year < 1) return UsageError("YEAR of --holidays must be a number from 1 to " + std::to_string(LAST_HOLIDAY_YEAR));
  }
  std::string lines = HolidayListing(HomeHolidays(line), year);
  PutOut(LocaleIsShiftJis() ? lines : SjisToUtf8(lines));
  if (!FlushOut("the holidays")) return EXIT_USAGE;
  return lines.empty() ? 1 : 0;
}

}  // namespace

int RunCalendarMode(const CommandLine& line) {
  static const struct {
    const char* option;
    int (*run)(const CommandLine&);
  } kModes[] = {{"export-ics", ExportMode}, {"import-ics", ImportMode}, {"agenda", AgendaMode},
                {"add", AddMode},           {"due", DueMode},           {"search", SearchMode},
                {"holidays", HolidaysMode}};
  int (*mode)(const CommandLine&) = nullptr;
  for (const auto& known : kModes) {
    if (line.Option(known.option) == nullptr) continue;
    if (mode != nullptr) return UsageError("give one of --export-ics, --import-ics, --agenda, --add, --due, --search and --holidays");
    mode = known.run;
  }
  if (mode == nullptr) return NO_CALENDAR_MODE;
  if (line.Option("dry-run") != nullptr && mode != ImportMode) return UsageError("--dry-run goes with --import-ics only");
  if (line.Option("all-day") != nullptr && mode != DueMode) return UsageError("--all-day goes with --due only");
  // A file that may not grow past a limit fails its write, which is then told, instead of ending
  // the program without a word and leaving its temporary file behind.
  IgnoreFileSizeSignal();
  return mode(line);
}

int CheckCalendarToEdit(const CommandLine& line) {
  const std::string* name = line.Option("calendar");
  if (name == nullptr) return RUN_PROGRAM;
  for (const auto& [option, value] : line.options) {
    if (option != "calendar" && option != "no-mouse") return UsageError("--calendar NAME goes with --no-mouse only");
  }
  if (!line.operands.empty()) return UsageError("give --calendar NAME or FILE, not both");
  std::string home = FindLauncherHome(ProgramDirectory(line.programPath)).directory;
  switch (ChooseCalendar(home, *name).choice) {
    case CalendarChoice::EDITABLE:
      return RUN_PROGRAM;
    case CalendarChoice::NOT_LISTED:
      return UsageError("no calendar " + *name + " in " + home + CALENDAR_LIST_FILE);
    case CalendarChoice::SUBSCRIBED:
      return UsageError("the calendar " + *name + " is a subscription (ics:), which the next --refresh replaces: it " +
                        "cannot be edited");
  }
  return RUN_PROGRAM;
}
