// The sync record as a text file: a header naming its schedule, the URL and token, then for each
// event a line "event" with href, ETag and UID and a line "line" for each schedule line, and "end"
// last, so that a record cut short is seen as such. Fields are separated by TAB; "%", TAB, CR and
// LF in them are written %XX.
#include "caldav/sync_state.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "machine/dos_text.h"
#include "planedt/temp_rewrite.h"
#include "system/file_replace.h"
#include "system/sibling_path.h"

namespace {

constexpr std::string_view HEADER = "planedt sync state 1";

std::string FileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void PutField(std::string& out, std::string_view text) {
  out.push_back('\t');
  for (char c : text) {
    if (c == '%' || c == '\t' || c == '\r' || c == '\n') {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
      out += code;
    } else {
      out.push_back(c);
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The fields after a line's keyword; false when an escape is broken.
bool SplitFields(std::string_view line, std::string* keyword, std::vector<std::string>* fields) {
  size_t tab = line.find('\t');
  *keyword = std::string(line.substr(0, tab));
  while (tab != std::string_view::npos) {
    line.remove_prefix(tab + 1);
    tab = line.find('\t');
    std::string_view raw = line.substr(0, tab);
    std::string field;
    for (size_t i = 0; i < raw.size(); i++) {
      if (raw[i] != '%') {
        field.push_back(raw[i]);
        continue;
      }
      int high = i + 2 < raw.size() ? HexDigit(raw[i + 1]) : -1;
      int low = i + 2 < raw.size() ? HexDigit(raw[i + 2]) : -1;
      if (high < 0 || low < 0) return false;
      field.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    }
    fields->push_back(std::move(field));
  }
  return true;
}

}  // namespace

std::string SyncStatePath(const std::string& schedulePath) { return SiblingPath(schedulePath, SYNC_STATE_NAME); }

std::string SyncStateText(const std::string& scheduleName, const SyncState& state) {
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
    out += "\n";
    for (const std::string& line : event.lines) {
      out += "line";
      PutField(out, line);
      out += "\n";
    }
  }
  return out + "end\n";
}

bool ParseSyncState(const std::string& text, const std::string& scheduleName, SyncState* state) {
  *state = SyncState{};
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
    } else if (keyword == "event" && fields.size() == 3) {
      state->events.push_back(SyncedEvent{fields[0], fields[1], fields[2], {}});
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
  if (ReadFileBytes(SyncStatePath(schedulePath), text) != 0 || !ParseSyncState(text, FileName(schedulePath), &state) ||
      state.url != url) {
    return SyncState{};
  }
  return state;
}

int WriteSyncState(const std::string& schedulePath, const SyncState& state) {
  std::string path = SyncStatePath(schedulePath);
  std::error_code missing;
  // ReplaceThroughUniqueTemporary replaces a file that is there; a first record starts empty,
  // which reads as none, so a kill right after leaves a first sync to come.
  if (!std::filesystem::exists(path, missing) && WriteWholeFile(path, "") != 0) return 1;
  return ReplaceThroughUniqueTemporary(path, SiblingPath(schedulePath, SCHEDULE_TEMPORARY_PREFIX),
                                       SyncStateText(FileName(schedulePath), state));
}
