// The record of the last sync beside the schedule: the collection it was with, its sync-token, and
// for each event there its href, ETag and UID and the schedule lines that stand for it here.
#pragma once
#include <string>
#include <vector>

#include "calendar_io/event_lines.h"

// The record's name beside the schedule file (as yotei.lck and yotei.old are).
constexpr char SYNC_STATE_NAME[] = "yotei.dav";

// One event as both sides held it after the last sync.
struct SyncedEvent {
  std::string href;                 // as the server writes it
  std::string etag;
  std::string uid;
  std::vector<std::string> lines;   // Shift-JIS schedule lines without line ends; none when no
                                    // form of the schedule holds the event
  EventDates dates = EventDates::GIVEN;   // FROM_TODAY: a rule's dated occurrences
};

struct SyncState {
  std::string url;                  // the collection's URL as given to --sync
  std::string syncToken;            // empty where the server offers no sync-collection
  std::vector<SyncedEvent> events;
};

std::string SyncStatePath(const std::string& schedulePath);

// The record of the sync of `schedulePath` with `url`. One that is missing, cannot be read, is cut
// short, is of another schedule or another URL, or is not of this form is an empty one: the next
// sync is a first one.
SyncState ReadSyncState(const std::string& schedulePath, const std::string& url);

// The record as its file holds it, and read back from that text (false when it is not whole or
// not of this form, or names another schedule file).
std::string SyncStateText(const std::string& scheduleName, const SyncState& state);
bool ParseSyncState(const std::string& text, const std::string& scheduleName, SyncState* state);

// Writes the record whole in the place of the old one, through a temporary beside the schedule
// (named as the schedule's, so the next rewrite removes one a kill left). The caller holds the
// schedule's lock and has written the schedule first: a record ahead of its schedule would name
// lines not there yet, which the next sync would take for lines deleted here. False when not
// written (the old record is as it was).
bool WriteSyncState(const std::string& schedulePath, const SyncState& state);
