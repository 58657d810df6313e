// One subscribed calendar brought up to date: its .ics fetched (only when changed since the last
// fetch) or read from a file, converted by the import, and put whole in the place of its copy.
#pragma once
#include <string>
#include <vector>

#include "schedule/day_table.h"

enum class SubscriptionResult {
  UPDATED,     // the copy now holds the calendar's new entries
  UNCHANGED,   // the server said so (one request), or the calendar gave the lines the copy has
  FAILED,      // `problem` says why; the copy is as it was
};

struct SubscriptionOutcome {
  SubscriptionResult result = SubscriptionResult::UNCHANGED;
  std::string problem;              // UTF-8, one line
  std::vector<std::string> notes;   // UTF-8, the import's notes of an updated copy
};

// Brings the copy `schedulePath` up to date with `source`: an https:// address (http:// to this
// machine only), asked with the validators of the last fetch; else an .ics file, relative to
// `launcherHome` unless absolute. `netrcHome` holds the .netrc for a server that asks for a
// login; `today` starts the dated occurrences of rules no line form holds.
SubscriptionOutcome RefreshSubscription(const std::string& source, const std::string& schedulePath,
                                        const std::string& launcherHome, const std::string& netrcHome,
                                        const CalendarDate& today);
