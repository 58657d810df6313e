// The import record as a text file: a first line naming its schedule, then one line per schedule
// line an event made, "UID<TAB>LINE", with "%", TAB, CR and LF in either written as %XX.
#include "calendar_io/import_record.h"

#include <filesystem>

#include "calendar_io/record_field.h"
#include "machine/dos_text.h"
#include "planedt/temp_rewrite.h"
#include "system/file_replace.h"
#include "system/sibling_path.h"

namespace {

constexpr std::string_view RECORD_HEADER = "planedt import record 1\t";

std::string FileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string ImportRecordPath(const std::string& schedulePath) { return SiblingPath(schedulePath, IMPORT_RECORD_NAME); }

ImportRecord ReadImportRecord(const std::string& schedulePath) {
  ImportRecord record;
  std::string bytes;
  if (ReadFileBytes(ImportRecordPath(schedulePath), bytes) != 0) return record;
  std::string header = std::string(RECORD_HEADER) + FileName(schedulePath);
  size_t at = 0;
  bool first = true;
  while (at < bytes.size()) {
    TextSpan span = NextTextLine(bytes, at);
    std::string_view line(bytes.data() + span.start, span.length);
    at = span.next;
    if (first) {
      first = false;
      if (line != header) return ImportRecord{};
      continue;
    }
    size_t tab = line.find('\t');
    std::string uid, text;
    if (tab == std::string_view::npos || !ReadRecordField(line.substr(0, tab), &uid) ||
        !ReadRecordField(line.substr(tab + 1), &text)) {
      return ImportRecord{};
    }
    auto found = record.byUid.find(uid);
    if (found == record.byUid.end()) {
      found = record.byUid.emplace(uid, record.events.size()).first;
      record.events.push_back(RecordedEvent{uid, {}});
    }
    record.events[found->second].lines.push_back(std::move(text));
  }
  return record;
}

int WriteImportRecord(const std::string& schedulePath, const ImportRecord& record) {
  std::string path = ImportRecordPath(schedulePath);
  ContentWriter writer = [&](const ContentPut& put) {
    std::string out = std::string(RECORD_HEADER) + FileName(schedulePath) + "\n";
    for (const RecordedEvent& event : record.events) {
      for (const std::string& line : event.lines) {
        PutRecordField(out, event.uid);
        out.push_back('\t');
        PutRecordField(out, line);
        out.push_back('\n');
        if (out.size() >= 65536) {
          if (!put(out)) return false;
          out.clear();
        }
      }
    }
    return put(out);
  };
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) {
    // A record cut short by a crash here is empty, and so of no form: it counts as none. It
    // holds the schedule's lines, so it is no more open to others than the schedule.
    if (WriteNewFile(path, "", PermissionBitsOf(schedulePath)) != 0) return 1;
  }
  return ReplaceThroughUniqueTemporaryWith(path, SiblingPath(schedulePath, SCHEDULE_TEMPORARY_PREFIX), writer);
}

const RecordedEvent* FindRecordedEvent(const ImportRecord& record, std::string_view uid) {
  auto found = record.byUid.find(uid);
  return found == record.byUid.end() ? nullptr : &record.events[found->second];
}

void RecordEventLines(ImportRecord& record, const std::string& uid, std::vector<std::string> lines) {
  auto found = record.byUid.find(uid);
  if (found == record.byUid.end()) {
    if (lines.empty()) return;
    record.byUid.emplace(uid, record.events.size());
    record.events.push_back(RecordedEvent{uid, std::move(lines)});
    return;
  }
  if (!lines.empty()) {
    record.events[found->second].lines = std::move(lines);
    return;
  }
  // Taken out: the last event moves into its place, so no index but its own changes.
  size_t index = found->second;
  record.byUid.erase(found);
  if (index + 1 != record.events.size()) {
    record.events[index] = std::move(record.events.back());
    record.byUid[record.events[index].uid] = index;
  }
  record.events.pop_back();
}
