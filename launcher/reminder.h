// The reminder of what starts soon, asked for with QX_REMIND=MINUTES[,MINUTES...]: each timed entry
// is announced on the bottom row, with the bell, once for each of those leads before its start,
// and stays until a key is pressed or the entry starts; all-day entries are told on their day
// (QX_REMIND_DAY, else the day's first look) and the evening before (QX_REMIND_EVE). Checked on
// the wall clock at each minute tick, so a warning that fell due while the machine slept or the
// clock jumped comes at once, or as begun when its entry started meanwhile. QX_REMIND_COMMAND is
// started for each announcement too.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "launcher/reminder_commands.h"
#include "machine/clock.h"

struct Reminder {
  std::vector<int> leads;     // QX_REMIND, minutes before a start, largest first; empty: no reminder
  int dayTellMinute = 0;      // QX_REMIND_DAY as minutes of the day; 0 the day's first look
  int eveTellMinute = -1;     // QX_REMIND_EVE as minutes of the day; -1 no telling the evening before
  std::string command;        // QX_REMIND_COMMAND, empty for none
  bool showing = false;       // an announcement stands on the bottom row
  std::string shownEntry;     // which entry it is of (start and text)
  int64_t shownStart = -1;    // the start it goes at (minutes of the clock); -1 it stays until a key
  std::set<std::string> told; // the warnings given, by entry and lead; kept for the day's next starts
  int64_t lastCheck = -1;     // minutes of the clock at the last check; -1 none yet
  ReminderCommands commands;  // the commands started, still running
};

// QX_REMIND as minutes from 1 to 1440, one or several separated by commas (anything else, and
// unset or 0, is no reminder), QX_REMIND_DAY and QX_REMIND_EVE as HH:MM, QX_REMIND_COMMAND and
// QX_REMIND_TIMEOUT; the warnings told already today, from the file beside the cache of `home`.
Reminder ReadReminderSettings(const std::string& home);

// On the minute tick (and at the start): the announcement of a starting entry goes, and without
// one (or with one of the same entry, for its next lead) the most urgent warning due and not told
// yet is announced, from the schedule cache in `home`. Nothing at all without a reminder.
void TellWhatStartsSoon(Reminder& reminder, const std::string& home, const DateTime& now);

// A key was pressed: the announcement, if one stands, goes.
void DismissReminder(Reminder& reminder);
