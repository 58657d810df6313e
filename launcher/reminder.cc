// The reminder's warnings from the cache (each lead of each timed entry, each all-day entry on its
// day and on the evening before), the one shown after the editor's hint on the bottom row, the
// bell, the command, and the record of what was told.
#include "launcher/reminder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "home/home_files.h"
#include "launcher/cache_place.h"
#include "launcher/main_layout.h"
#include "launcher/schedule_cache.h"
#include "machine/bell.h"
#include "machine/dos_text.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "schedule/day_table.h"
#include "schedule/starts_soon.h"
#include "screen/attributes.h"
#include "system/file_replace.h"

namespace {

// The line never reaches the last column.
constexpr int REMINDER_X = BOTTOM_NOTICE_X;
constexpr int REMINDER_Y = EDITOR_HINT_Y;
constexpr size_t REMINDER_TEXT_BYTES = SCREEN_COLUMNS - 1 - REMINDER_X - 15;
// What is told is remembered this long, past the entries' own days.
constexpr int64_t TOLD_KEPT_MINUTES = 2 * MINUTES_PER_DAY;

// What a warning says of its entry.
enum class Warning { SOON, BEGUN, TODAY, TOMORROW };

const char* WarningWord(Warning warning) {
  switch (warning) {
    case Warning::SOON: return "まもなく";
    case Warning::BEGUN: return "開始済み";
    case Warning::TODAY: return "今日";
    case Warning::TOMORROW: return "明日";
  }
  return "";
}

// One warning due now: of which entry, what it says, which records of `told` it fills, and where
// it stands in the order of telling (its entry's start, or its day's midnight).
struct DueWarning {
  Warning warning = Warning::SOON;
  ScheduleRecord record;
  std::string entry;
  std::vector<std::string> keys;
  int64_t order = 0;
  int64_t start = -1;   // a timed entry's start, in minutes of the clock
};

// Minutes of the clock: counted from 1970 on the local calendar, so that days and jumps add up.
int64_t ClockMinutes(const DateTime& now) {
  return static_cast<int64_t>(DaysSinceEpoch(now.year, now.month, now.day)) * MINUTES_PER_DAY + now.hour * 60 +
         now.minute;
}

// Also the first half of the keys in `told`, so Announce and TellWhatStartsSoon must both build
// them with it.
std::string StartText(int hour, int minute) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
  return text;
}

std::string EntryKey(int64_t when, const ScheduleRecord& record) {
  return std::to_string(when) + " " + std::string(RecordText(record));
}

std::string TellKey(const std::string& entry, const std::string& tag) { return entry + "\t" + tag; }

// "HH:MM" as minutes of the day; -1 when it is no such time.
int MinuteOfDay(const char* text) {
  int hour = 0, minute = 0, used = 0;
  if (text == nullptr || std::sscanf(text, "%2d:%2d%n", &hour, &minute, &used) != 2 || text[used] != '\0' ||
      std::strlen(text) != 5 || hour > 23 || minute > 59 || hour < 0 || minute < 0)
    return -1;
  return hour * 60 + minute;
}

// "30,5" largest first; empty for anything but numbers from 1 to 1440 between commas (and "0").
std::vector<int> ReadLeads(const char* text) {
  std::vector<int> leads;
  if (text == nullptr || *text == '\0') return leads;
  for (const char* p = text;; ++p) {
    size_t digits = std::strspn(p, "0123456789");
    int lead = digits >= 1 && digits <= 4 ? std::atoi(std::string(p, digits).c_str()) : -1;
    if (lead < 1 || lead > MINUTES_PER_DAY) return {};
    leads.push_back(lead);
    p += digits;
    if (*p == '\0') break;
    if (*p != ',') return {};
  }
  std::sort(leads.rbegin(), leads.rend());
  leads.erase(std::unique(leads.begin(), leads.end()), leads.end());
  return leads;
}

std::string ToldPath(const std::string& home) { return ScheduleCacheDirectory(home) + REMINDER_TOLD_FILE; }

// One line per warning told, its entry's time (minutes of the clock) first.
void KeepTold(const Reminder& reminder, const std::string& home) {
  std::string text;
  for (const std::string& key : reminder.told) text += key + "\n";
  WriteWholeFile(ToldPath(home), text);
}

// Those of entries long past are dropped.
void ReadTold(Reminder& reminder, const std::string& home, int64_t now) {
  std::vector<TextLine> lines;
  if (!ReadTextLines(ToldPath(home), lines)) return;
  for (const TextLine& line : lines) {
    if (std::atoll(line.text.c_str()) + TOLD_KEPT_MINUTES >= now) reminder.told.insert(line.text);
  }
}

// The warnings of one record due at `now`, the last check having been at `previous`.
void CollectDue(const Reminder& reminder, const ScheduleRecord& record, int64_t midnight, int64_t now,
                int64_t previous, std::vector<DueWarning>& due) {
  int64_t day = midnight + static_cast<int64_t>(record.day) * MINUTES_PER_DAY;
  if (record.startHour == -1) {
    // An all-day entry: on its day from QX_REMIND_DAY on, and from QX_REMIND_EVE on the day before.
    std::string entry = EntryKey(day, record);
    if (record.day == 0 && now >= day + reminder.dayTellMinute && reminder.told.count(TellKey(entry, "day")) == 0)
      due.push_back({Warning::TODAY, record, entry, {TellKey(entry, "day")}, day, -1});
    if (record.day == 1 && reminder.eveTellMinute >= 0 && now >= midnight + reminder.eveTellMinute &&
        reminder.told.count(TellKey(entry, "eve")) == 0)
      due.push_back({Warning::TOMORROW, record, entry, {TellKey(entry, "eve")}, day, -1});
    return;
  }
  int64_t start = day + record.startHour * 60 + record.startMinute;
  std::string entry = EntryKey(start, record);
  auto untold = [&](int lead) { return reminder.told.count(TellKey(entry, std::to_string(lead))) == 0; };
  std::vector<std::string> keys;
  // Starting in the current minute, it is no longer coming (starts_soon.h).
  if (start - now > 0) {
    for (int lead : reminder.leads) {
      if (start - lead <= now && untold(lead)) keys.push_back(TellKey(entry, std::to_string(lead)));
    }
    if (!keys.empty()) due.push_back({Warning::SOON, record, entry, keys, start, start});
    return;
  }
  // It started since the last look (a suspend, a jump of the clock) before any warning of it.
  if (start <= previous || !std::all_of(reminder.leads.begin(), reminder.leads.end(), untold)) return;
  for (int lead : reminder.leads) keys.push_back(TellKey(entry, std::to_string(lead)));
  due.push_back({Warning::BEGUN, record, entry, keys, start, -1});
}

void ClearReminderLine() {
  FullScreenWindow();
  SetAttribute(ATTR_NORMAL);
  GotoXY(REMINDER_X, REMINDER_Y);
  ClearToEndOfLine();
}

void Announce(Reminder& reminder, const std::string& home, const DueWarning& due) {
  const ScheduleRecord& entry = due.record;
  std::string_view text = RecordText(entry);
  text = text.substr(0, SjisCutLength(text, REMINDER_TEXT_BYTES));
  bool timed = entry.startHour != -1;
  std::string start = timed ? StartText(entry.startHour, entry.startMinute) : "";
  for (const std::string& key : due.keys) reminder.told.insert(key);
  KeepTold(reminder, home);
  if (reminder.showing) ClearReminderLine();
  reminder.showing = true;
  reminder.shownEntry = due.entry;
  reminder.shownStart = due.start;
  FullScreenWindow();
  GotoXY(REMINDER_X, REMINDER_Y);
  SetAttribute(ATTR_HINT);
  ConsolePrintf("%s %s", SJ(WarningWord(due.warning)), timed ? (start + " ").c_str() : "");
  ConsolePuts(text);
  SetAttribute(ATTR_NORMAL);
  RingBell();
  // The text as the shell takes the launcher's commands: in the locale's encoding.
  if (!reminder.command.empty()) {
    StartReminderCommand(reminder.commands, reminder.command,
                         {{"QX_REMIND_TEXT", SjisToLocaleText(RecordText(entry))}, {"QX_REMIND_TIME", start}});
  }
}

}  // namespace

Reminder ReadReminderSettings(const std::string& home) {
  Reminder reminder;
  reminder.leads = ReadLeads(std::getenv("QX_REMIND"));
  int day = MinuteOfDay(std::getenv("QX_REMIND_DAY"));
  if (day >= 0) reminder.dayTellMinute = day;
  reminder.eveTellMinute = MinuteOfDay(std::getenv("QX_REMIND_EVE"));
  const char* command = std::getenv("QX_REMIND_COMMAND");
  if (command != nullptr) reminder.command = command;
  reminder.commands.timeoutSeconds = ReadReminderCommandTimeout();
  if (!reminder.leads.empty()) ReadTold(reminder, home, ClockMinutes(ReadDateTime()));
  return reminder;
}

void TellWhatStartsSoon(Reminder& reminder, const std::string& home, const DateTime& now) {
  if (reminder.leads.empty()) return;
  int64_t minutes = ClockMinutes(now);
  int64_t previous = reminder.lastCheck < 0 ? minutes : reminder.lastCheck;
  reminder.lastCheck = minutes;
  if (reminder.showing && reminder.shownStart >= 0 && reminder.shownStart <= minutes) DismissReminder(reminder);
  int64_t midnight = minutes - (now.hour * 60 + now.minute);
  std::vector<DueWarning> due;
  ReadScheduleCache(home, [&](const ScheduleRecord& record) {
    CollectDue(reminder, record, midnight, minutes, previous, due);
    return true;
  });
  // While one stands, only its own entry's next lead takes its place: the others wait their turn.
  const DueWarning* chosen = nullptr;
  for (const DueWarning& warning : due) {
    if (reminder.showing && warning.entry != reminder.shownEntry) continue;
    if (chosen == nullptr || warning.order < chosen->order) chosen = &warning;
  }
  if (chosen != nullptr) Announce(reminder, home, *chosen);
}

void DismissReminder(Reminder& reminder) {
  // Without an announcement the window, attribute and cursor stay untouched. `told` keeps its key,
  // so a dismissed entry does not return that day.
  if (!reminder.showing) return;
  reminder.showing = false;
  ClearReminderLine();
}
