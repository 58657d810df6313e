// The sync record as a text file: a header naming its schedule, the URL and token, then for each
// event a line "event" with href, ETag and UID (and "dated" for a rule's dated occurrences) and a
// line "line" for each schedule line, and "end"
// last, so that a record cut short is seen as such; fields as the import record's.
#include "caldav/sync_state.h"

#include <string_view>

#include "schedule_file/record_beside.h"
#include "schedule_file/record_field.h"
#include "schedule_file/record_path.h"
#include "system/sibling_path.h"
#include "machine/dos_text.h"

namespace {

constexpr std::string_view HEADER = "planedt sync state 1";
constexpr std::string_view DATED = "dated";

void PutField(std::string& out, std::string_view text) {
  out.push_back('\t');
  PutRecordField(out, text);
}

// The fields after a line's keyword; false when an escape is broken.
bool SplitFields(std::string_view line, std::string* keyword, std::vector<std::string>* fields) {
  size_t tab = line.find('\t');
  *keyword = std::string(line.substr(0, tab));
  while (tab != std::string_view::npos) {
    line.remove_prefix(tab + 1);
    tab = line.find('\t');
    std::string field;
    if (!ReadRecordField(line.substr(0, tab), &field)) return false;
    fields->push_back(std::move(field));
  }
  return true;
}

// The record's text handed to `put` a run of events at a time, so that a record of thousands is
// never held whole; false once `put` was.
bool PutSyncState(const std::string& scheduleName, const SyncState& state, const ContentPut& put) {
  constexpr size_t RUN_BYTES = 64 * 1024;
  std::string out(HEADER);
  PutField(out, scheduleName);
  out += "\nurl";
  PutField(out, state.url);
  out += "\ntoken";
  PutField(out, state.syncToken);
  out += "\n";
  for (const SyncedEvent& event : state.events) {
    out += "event";
    PutField(out, event.href);
    PutField(out, event.etag);
    PutField(out, event.uid);
    if (event.dates == EventDates::FROM_TODAY) PutField(out, DATED);
    out += "\n";
    for (const std::string& line : event.lines) {
      out += "line";
      PutField(out, line);
      out += "\n";
    }
    if (out.size() >= RUN_BYTES) {
      if (!put(out)) return false;
      out.clear();
    }
  }
  out += "end\n";
  return put(out);
}

}  // namespace

std::string SyncStatePath(const std::string& schedulePath) { return RecordPath(schedulePath, SYNC_STATE_NAME); }

std::string SyncStateText(const std::string& scheduleName, const SyncState& state) {
  std::string text;
  PutSyncState(scheduleName, state, [&text](std::string_view piece) {
    text += piece;
    return true;
  });
  return text;
}

bool ParseSyncState(const std::string& text, const std::string& scheduleName, SyncState* state) {
  *state = SyncState{};
  // Room for all its events at once: a record of thousands would otherwise be copied as it grows.
  size_t events = 0;
  for (size_t found = text.find("\nevent"); found != std::string::npos; found = text.find("\nevent", found + 1)) events++;
  state->events.reserve(events);
  size_t at = 0;
  int lineNumber = 0;
  bool ended = false;
  while (at < text.size()) {
    TextSpan span = NextTextLine(text, at);
    at = span.next;
    std::string keyword;
    std::vector<std::string> fields;
    if (ended || !SplitFields(std::string_view(text).substr(span.start, span.length), &keyword, &fields)) return false;
    lineNumber++;
    bool known = false;
    if (lineNumber == 1) {
      known = keyword == HEADER && fields.size() == 1 && fields[0] == scheduleName;
    } else if (lineNumber == 2) {
      known = keyword == "url" && fields.size() == 1;
      if (known) state->url = fields[0];
    } else if (lineNumber == 3) {
      known = keyword == "token" && fields.size() == 1;
      if (known) state->syncToken = fields[0];
    } else if (keyword == "event" && (fields.size() == 3 || (fields.size() == 4 && fields[3] == DATED))) {
      EventDates dates = fields.size() == 4 ? EventDates::FROM_TODAY : EventDates::GIVEN;
      state->events.push_back(SyncedEvent{fields[0], fields[1], fields[2], {}, dates});
      known = true;
    } else if (keyword == "line" && fields.size() == 1 && !state->events.empty()) {
      state->events.back().lines.push_back(fields[0]);
      known = true;
    } else if (keyword == "end" && fields.empty()) {
      ended = known = true;
    }
    if (!known) return false;
  }
  return ended;
}

SyncState ReadSyncState(const std::string& schedulePath, const std::string& url) {
  std::string text;
  SyncState state;
  if (!ReadFileBytes(SyncStatePath(schedulePath), text) || !ParseSyncState(text, ScheduleFileName(schedulePath), &state) ||
      state.url != url) {
    return SyncState{};
  }
  return state;
}

bool WriteSyncState(const std::string& schedulePath, const SyncState& state) {
  // A first record starts empty, which reads as none, so a kill right after leaves a first sync
  // to come.
  std::string name = ScheduleFileName(schedulePath);
  return ReplaceRecordBeside(schedulePath, SyncStatePath(schedulePath),
                             [&](const ContentPut& put) { return PutSyncState(name, state, put); });
}
