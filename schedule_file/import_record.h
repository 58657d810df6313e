// The record of what each import made: the UID of each event and the schedule lines made from it,
// kept beside the schedule so that an event imported again can replace its own lines. A hint
// only: a line it names counts only while the schedule still holds that line as it was made.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The record's name beside the schedule file (as yotei.lck and yotei.old are). Its one model is
// the RecordStore (record_store.h); this is the file's form.
constexpr char IMPORT_RECORD_NAME[] = "yotei.uid";

std::string ImportRecordPath(const std::string& schedulePath);

// The lines one event made: Shift-JIS schedule lines without their line ends, in the order made.
struct RecordedEvent {
  std::string uid;
  std::vector<std::string> lines;
  // The key of the VEVENT as read (see read_key.h) when the lines are what its reading gives
  // whatever the day; empty when they may not be (a rule, a sync's change): it is read again.
  std::string readKey = {};
};

// The forms of a record: its lines without a key, or with the key of the event on its first line;
// NONE for a file that is no record of the schedule.
enum class RecordForm { NONE, PLAIN, KEYED };
// The record's form by its first line, for a record of the schedule `schedulePath`.
RecordForm RecordFormOf(std::string_view line, const std::string& schedulePath);

// One line of a record: a line an event made, and the key of the event on its first line.
struct RecordLine {
  std::string uid;
  std::string text;
  std::string_view key;   // in the line read
};
// The line `line` of a record of `form` (without its line end); false when it is not of the form.
bool ReadRecordLine(std::string_view line, RecordForm form, RecordLine* read);
// Appends the lines of `event` as a record of the KEYED form holds them.
void PutRecordEvent(std::string& out, const RecordedEvent& event);

// The events of a record handed to `put` one at a time, in order; false when `put` failed.
using RecordEvents = std::function<bool(const std::function<bool(const RecordedEvent&)>& put)>;
// Writes the record of `events`, of the KEYED form when `keyed` (some event has a key), else
// PLAIN, whole in the place of the old one, through a temporary file beside it (named as the
// schedule's temporaries, so the next rewrite removes one a write cut short left). The caller holds
// the schedule's lock and has written the schedule first: a record ahead of its schedule would name
// lines that are not there yet, which is harmless, but one behind it loses the link. False when
// not written (the old record is then as it was).
bool WriteRecordEvents(const std::string& schedulePath, bool keyed, const RecordEvents& events);
