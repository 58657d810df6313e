// The import record as a text file: a first line naming its schedule, then one line per schedule
// line an event made, "UID<TAB>LINE", with "%", TAB, CR and LF in either written as %XX. The form
// 2 adds "<TAB>KEY" to the first line of an event read by a key; the form 1, which older
// programs read, is written while no event has one.
#include "schedule_file/import_record.h"

#include <algorithm>
#include <filesystem>

#include "schedule_file/record_field.h"
#include "machine/dos_text.h"
#include "schedule_file/temp_rewrite.h"
#include "system/file_replace.h"
#include "schedule_file/record_path.h"
#include "system/sibling_path.h"

std::string ImportRecordPath(const std::string& schedulePath) { return RecordPath(schedulePath, IMPORT_RECORD_NAME); }

namespace {

constexpr std::string_view RECORD_HEADER = "planedt import record ";
constexpr std::string_view PLAIN_FORM = "1\t";
constexpr std::string_view KEYED_FORM = "2\t";

std::string FileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

uint64_t HashOfUid(std::string_view uid) { return std::hash<std::string_view>{}(uid); }

constexpr uint32_t NONE = UINT32_MAX;

// The index into record.events of the event of `uid`, or NONE.
uint32_t IndexOf(const ImportRecord& record, std::string_view uid) {
  auto [at, end] = record.byUid.equal_range(HashOfUid(uid));
  for (; at != end; ++at) {
    if (record.events[at->second].uid == uid) return at->second;
  }
  return NONE;
}

// Takes the index's entry of `uid` at `index` out.
void Unindex(ImportRecord& record, std::string_view uid, uint32_t index) {
  auto [at, end] = record.byUid.equal_range(HashOfUid(uid));
  for (; at != end; ++at) {
    if (at->second == index) {
      record.byUid.erase(at);
      return;
    }
  }
}

// The record held in `bytes`.
ImportRecord RecordOf(const std::string& bytes, const std::string& schedulePath) {
  ImportRecord record;
  size_t lines = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  record.events.reserve(lines);
  record.byUid.reserve(lines);
  size_t at = 0;
  int form = 0;
  while (at < bytes.size()) {
    TextSpan span = NextTextLine(bytes, at);
    std::string_view line(bytes.data() + span.start, span.length);
    at = span.next;
    if (form == 0) {
      form = RecordForm(line, schedulePath);
      if (form == 0) return ImportRecord{};
      continue;
    }
    RecordLine read;
    if (!ReadRecordLine(line, form, &read)) return ImportRecord{};
    // An event's lines follow each other: the index is looked at only when a new one begins.
    if (!record.events.empty() && record.events.back().uid == read.uid) {
      record.events.back().lines.push_back(std::move(read.text));
      continue;
    }
    uint32_t index = IndexOf(record, read.uid);
    if (index == NONE) {
      index = static_cast<uint32_t>(record.events.size());
      record.byUid.emplace(HashOfUid(read.uid), index);
      record.events.push_back(RecordedEvent{std::move(read.uid), {}, std::string(read.key)});
    }
    record.events[index].lines.push_back(std::move(read.text));
  }
  return record;
}

}  // namespace

int RecordForm(std::string_view line, const std::string& schedulePath) {
  std::string name = FileName(schedulePath);
  if (line == std::string(RECORD_HEADER) + std::string(KEYED_FORM) + name) return 2;
  if (line == std::string(RECORD_HEADER) + std::string(PLAIN_FORM) + name) return 1;
  return 0;
}

bool ReadRecordLine(std::string_view line, int form, RecordLine* read) {
  size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return false;
  size_t keyTab = form == 2 ? line.find('\t', tab + 1) : std::string_view::npos;
  read->uid.clear();
  read->text.clear();
  read->key = keyTab == std::string_view::npos ? std::string_view() : line.substr(keyTab + 1);
  return ReadRecordField(line.substr(0, tab), &read->uid) &&
         ReadRecordField(line.substr(tab + 1, keyTab == std::string_view::npos ? std::string_view::npos : keyTab - tab - 1),
                         &read->text);
}

void PutRecordEvent(std::string& out, const RecordedEvent& event) {
  for (const std::string& line : event.lines) {
    PutRecordField(out, event.uid);
    out.push_back('\t');
    PutRecordField(out, line);
    // The key is hex digits, which need no escape.
    if (&line == &event.lines.front() && !event.readKey.empty()) out += "\t" + event.readKey;
    out.push_back('\n');
  }
}

ImportRecord ReadImportRecord(const std::string& schedulePath) {
  std::string bytes;
  if (ReadFileBytes(ImportRecordPath(schedulePath), bytes) != 0) return ImportRecord{};
  return RecordOf(bytes, schedulePath);
}

int WriteRecordEvents(const std::string& schedulePath, bool keyed, const RecordEvents& events) {
  std::string path = ImportRecordPath(schedulePath);
  ContentWriter writer = [&](const ContentPut& put) {
    std::string out = std::string(RECORD_HEADER) + std::string(keyed ? KEYED_FORM : PLAIN_FORM) +
                      FileName(schedulePath) + "\n";
    bool given = events([&](const RecordedEvent& event) {
      PutRecordEvent(out, event);
      if (out.size() < 65536) return true;
      bool written = put(out);
      out.clear();
      return written;
    });
    return given && put(out);
  };
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) {
    // A record cut short by a crash here is empty, and so of no form: it counts as none. It
    // holds the schedule's lines, so it is no more open to others than the schedule.
    if (WriteNewFile(path, "", PermissionBitsOf(schedulePath)) != 0) return 1;
  }
  return ReplaceThroughUniqueTemporaryWith(path, SiblingPath(schedulePath, SCHEDULE_TEMPORARY_PREFIX), writer);
}

int WriteImportRecord(const std::string& schedulePath, const ImportRecord& record) {
  bool keyed = std::any_of(record.events.begin(), record.events.end(),
                           [](const RecordedEvent& event) { return !event.readKey.empty(); });
  return WriteRecordEvents(schedulePath, keyed, [&record](const std::function<bool(const RecordedEvent&)>& put) {
    for (const RecordedEvent& event : record.events) {
      if (!put(event)) return false;
    }
    return true;
  });
}

const RecordedEvent* FindRecordedEvent(const ImportRecord& record, std::string_view uid) {
  uint32_t index = IndexOf(record, uid);
  return index == NONE ? nullptr : &record.events[index];
}

void RecordEventLines(ImportRecord& record, const std::string& uid, std::vector<std::string> lines,
                      std::string readKey) {
  uint32_t index = IndexOf(record, uid);
  if (index == NONE) {
    if (lines.empty()) return;
    record.byUid.emplace(HashOfUid(uid), static_cast<uint32_t>(record.events.size()));
    record.events.push_back(RecordedEvent{uid, std::move(lines), std::move(readKey)});
    return;
  }
  if (!lines.empty()) {
    record.events[index].lines = std::move(lines);
    record.events[index].readKey = std::move(readKey);
    return;
  }
  // Taken out: the last event moves into its place, so no index but its own changes.
  Unindex(record, uid, index);
  uint32_t last = static_cast<uint32_t>(record.events.size() - 1);
  if (index != last) {
    Unindex(record, record.events[last].uid, last);
    record.events[index] = std::move(record.events[last]);
    record.byUid.emplace(HashOfUid(record.events[index].uid), index);
  }
  record.events.pop_back();
}
