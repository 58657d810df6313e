// The import record as a text file: a first line naming its schedule, then one line per schedule
// line an event made, "UID<TAB>LINE", with "%", TAB, CR and LF in either written as %XX. The form
// 2 adds "<TAB>KEY" to the first line of an event read by a key; the form 1, which older
// programs read, is written while no event has one.
#include "schedule_file/import_record.h"

#include "schedule_file/record_beside.h"
#include "schedule_file/record_field.h"
#include "schedule_file/record_path.h"
#include "system/sibling_path.h"

std::string ImportRecordPath(const std::string& schedulePath) { return RecordPath(schedulePath, IMPORT_RECORD_NAME); }

namespace {

constexpr std::string_view RECORD_HEADER = "planedt import record ";
constexpr std::string_view PLAIN_FORM = "1\t";
constexpr std::string_view KEYED_FORM = "2\t";

}  // namespace

RecordForm RecordFormOf(std::string_view line, const std::string& schedulePath) {
  std::string name = ScheduleFileName(schedulePath);
  if (line == std::string(RECORD_HEADER) + std::string(KEYED_FORM) + name) return RecordForm::KEYED;
  if (line == std::string(RECORD_HEADER) + std::string(PLAIN_FORM) + name) return RecordForm::PLAIN;
  return RecordForm::NONE;
}

bool ReadRecordLine(std::string_view line, RecordForm form, RecordLine* read) {
  size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return false;
  size_t keyTab = form == RecordForm::KEYED ? line.find('\t', tab + 1) : std::string_view::npos;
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

bool WriteRecordEvents(const std::string& schedulePath, bool keyed, const RecordEvents& events) {
  ContentWriter writer = [&](const ContentPut& put) {
    std::string out = std::string(RECORD_HEADER) + std::string(keyed ? KEYED_FORM : PLAIN_FORM) +
                      ScheduleFileName(schedulePath) + "\n";
    bool given = events([&](const RecordedEvent& event) {
      PutRecordEvent(out, event);
      if (out.size() < 65536) return true;
      bool written = put(out);
      out.clear();
      return written;
    });
    return given && put(out);
  };
  return ReplaceRecordBeside(schedulePath, ImportRecordPath(schedulePath), writer);
}
