// Fuzzes the calendar modes' readers on any bytes: as an iCalendar file, every line imported is
// one schedule line of a form the day lists read, with a text of at most 64 bytes; as a schedule
// file, its export reads back as iCalendar with one line for each exported entry.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "calendar_io/ics_export.h"
#include "calendar_io/ics_import.h"
#include "calendar_io/entry_text.h"
#include "schedule/date_spec.h"
#include "schedule/entry_days.h"

namespace {

void CheckImportedLine(const std::string& line) {
  if (line.empty() || line.back() != '\n' || line.find('\n') != line.size() - 1) std::abort();
  if (line.find('\r') != std::string::npos || line.find('\0') != std::string::npos) std::abort();
  ScheduleLine split = SplitScheduleLine(line);
  EntryDate date;
  if (!ReadEntryDate(split.datePart, &date)) std::abort();
  if (split.text.size() > ENTRY_TEXT_BYTES) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  CalendarDate today = DatePlusDays(2026, 12, 20, 0);
  IcsImport imported;
  if (ReadIcsEvents(input, today, &imported) == ICS_READ) {
    for (const ImportedEvent& event : imported.events) {
      for (const std::string& line : event.lines) CheckImportedLine(line);
    }
  }

  std::vector<std::string> lines;
  for (size_t start = 0; start < input.size();) {
    size_t end = input.find('\n', start);
    end = end == std::string::npos ? input.size() : end + 1;
    lines.push_back(input.substr(start, end - start));
    start = end;
  }
  IcsExport exported = ExportSchedule(lines, "/fuzz/yotei.dat", today, 0);
  IcsImport back;
  if (ReadIcsEvents(exported.calendar, today, &back) != ICS_READ) std::abort();
  size_t backLines = 0;
  for (const ImportedEvent& event : back.events) {
    backLines += event.lines.size();
    for (const std::string& line : event.lines) CheckImportedLine(line);
  }
  if (backLines + exported.leftOut != lines.size()) std::abort();
  return 0;
}
