// The reminder's choice of entry from the cache, its line after the editor's hint on the bottom
// row, the bell and the command with the entry in its environment.
#include "launcher/reminder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "launcher/main_layout.h"
#include "launcher/schedule_cache.h"
#include "machine/bell.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "schedule/starts_soon.h"
#include "screen/attributes.h"

namespace {

// After the editor's hint, with a blank between; the line never reaches the last column.
constexpr int REMINDER_X = EDITOR_HINT_X + 14;
constexpr int REMINDER_Y = EDITOR_HINT_Y;
constexpr size_t REMINDER_TEXT_BYTES = SCREEN_COLUMNS - 1 - REMINDER_X - 15;

std::string StartText(int hour, int minute) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
  return text;
}

void ClearReminderLine() {
  FullScreenWindow();
  SetAttribute(ATTR_NORMAL);
  GotoXY(REMINDER_X, REMINDER_Y);
  ClearToEndOfLine();
}

void Announce(Reminder& reminder, const ScheduleRecord& entry) {
  std::string_view text = RecordText(entry);
  text = text.substr(0, SjisCutLength(text, REMINDER_TEXT_BYTES));
  std::string start = StartText(entry.startHour, entry.startMinute);
  reminder.told.insert(start + std::string(RecordText(entry)));
  reminder.showing = true;
  reminder.hour = entry.startHour;
  reminder.minute = entry.startMinute;
  FullScreenWindow();
  GotoXY(REMINDER_X, REMINDER_Y);
  SetAttribute(ATTR_HINT);
  ConsolePrintf("%s %s ", SJ("まもなく"), start.c_str());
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

Reminder ReadReminderSettings() {
  Reminder reminder;
  const char* minutes = std::getenv("QX_REMIND");
  if (minutes != nullptr && *minutes != '\0' && std::strlen(minutes) <= 4 &&
      std::strspn(minutes, "0123456789") == std::strlen(minutes) && std::atoi(minutes) <= MINUTES_PER_DAY) {
    reminder.minutes = std::atoi(minutes);
  }
  const char* command = std::getenv("QX_REMIND_COMMAND");
  if (command != nullptr) reminder.command = command;
  reminder.commands.timeoutSeconds = ReadReminderCommandTimeout();
  return reminder;
}

void TellWhatStartsSoon(Reminder& reminder, const std::string& home, const DateTime& now) {
  if (reminder.minutes == 0) return;
  if (now.day != reminder.toldDay) {
    reminder.told.clear();
    reminder.toldDay = now.day;
  }
  int nowMinutes = now.hour * 60 + now.minute;
  if (reminder.showing && MinutesToStart(0, reminder.hour, reminder.minute, nowMinutes) <= 0) DismissReminder(reminder);
  if (reminder.showing) return;
  ScheduleRecord soonest;
  int soonestMinutes = MINUTES_PER_DAY + 1;
  ReadScheduleCache(home, [&](const ScheduleRecord& record) {
    if (record.day != 0 || record.startHour == -1) return true;
    int minutes = MinutesToStart(0, record.startHour, record.startMinute, nowMinutes);
    std::string told = StartText(record.startHour, record.startMinute) + std::string(RecordText(record));
    if (StartsWithin(minutes, reminder.minutes) && minutes < soonestMinutes && reminder.told.count(told) == 0) {
      soonest = record;
      soonestMinutes = minutes;
    }
    return true;
  });
  if (soonestMinutes <= MINUTES_PER_DAY) Announce(reminder, soonest);
}

void DismissReminder(Reminder& reminder) {
  if (!reminder.showing) return;
  reminder.showing = false;
  ClearReminderLine();
}
