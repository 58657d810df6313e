// The record of what each import made: the UID of each event and the schedule lines made from it,
// kept beside the schedule so that an event imported again can replace its own lines. A hint
// only: a line it names counts only while the schedule still holds that line as it was made.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The record's name beside the schedule file (as yotei.lck and yotei.old are).
constexpr char IMPORT_RECORD_NAME[] = "yotei.uid";

// The lines one event made: Shift-JIS schedule lines without their line ends, in the order made.
struct RecordedEvent {
  std::string uid;
  std::vector<std::string> lines;
  // The key of the VEVENT as read (see read_key.h) when the lines are what its reading gives
  // whatever the day; empty when they may not be (a rule, a sync's change): it is read again.
  std::string readKey = {};
};

// Every recorded event, in the order first recorded, with an index by UID.
struct ImportRecord {
  std::vector<RecordedEvent> events;
  // The hash of each event's UID -> its index into events; equal hashes are told apart by the UID.
  std::unordered_multimap<uint64_t, uint32_t> byUid;
};

std::string ImportRecordPath(const std::string& schedulePath);

// The record of the schedule `schedulePath`. A record that is missing, cannot be read, is of
// another schedule (it names the schedule's file name) or is not of this form is an empty one.
ImportRecord ReadImportRecord(const std::string& schedulePath);

// Writes the record whole in the place of the old one, through a temporary file beside it (named
// as the schedule's temporaries, so the next rewrite removes it when the write is cut
// short); the caller holds the schedule's lock, as for a rewrite of the schedule (write the
// schedule first: a record ahead of its schedule would name lines that are not there yet, which
// is harmless, but one behind it loses the link). False when not written (the old record is as
// it was).
bool WriteImportRecord(const std::string& schedulePath, const ImportRecord& record);

// The event of `uid`, or null.
const RecordedEvent* FindRecordedEvent(const ImportRecord& record, std::string_view uid);

// Sets the lines of `uid` and the key they were read from (a new event goes at the end); no
// lines takes the event out.
void RecordEventLines(ImportRecord& record, const std::string& uid, std::vector<std::string> lines,
                      std::string readKey = {});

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
// PLAIN, whole in the place of the old one, as WriteImportRecord does.
bool WriteRecordEvents(const std::string& schedulePath, bool keyed, const RecordEvents& events);
