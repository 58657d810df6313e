// The reminder of what starts soon, asked for with QX_REMIND=MINUTES: each timed entry of today is
// announced once on the bottom row, with the bell, when it is to start within MINUTES, and stays
// until a key is pressed or the entry starts; QX_REMIND_COMMAND is started for it too.
#pragma once
#include <set>
#include <string>

#include "launcher/reminder_commands.h"
#include "machine/clock.h"

struct Reminder {
  int minutes = 0;            // QX_REMIND; 0: no reminder at all, the launcher as without one
  std::string command;        // QX_REMIND_COMMAND, empty for none
  bool showing = false;       // an announcement stands on the bottom row
  int hour = 0, minute = 0;   // the start of the entry announced
  std::set<std::string> told; // today's entries announced already, by start and text
  int toldDay = 0;            // the day of the month `told` is of
  ReminderCommands commands;  // the commands started, still running
};

// QX_REMIND as a number of minutes from 1 to 1440 (anything else, and unset, is no reminder),
// QX_REMIND_COMMAND and QX_REMIND_TIMEOUT.
Reminder ReadReminderSettings();

// On the minute tick: the announcement goes when its entry starts, and without one the soonest
// entry of today due within the minutes (starts_soon.h) that was not told yet is announced, from
// the schedule cache in `home`. Nothing at all without a reminder.
void TellWhatStartsSoon(Reminder& reminder, const std::string& home, const DateTime& now);

// A key was pressed: the announcement, if one stands, goes.
void DismissReminder(Reminder& reminder);
