// A resource holds one event: its rule and the instances that replace some of its dates, each
// read by the import, their lines one after the other.
#include "caldav/resource_event.h"

#include "calendar_io/ics_import.h"
#include "machine/dos_text.h"

RemoteEvent ReadResource(const std::string& href, const std::string& etag, std::string_view calendar,
                         const CalendarDate& today, std::vector<std::string>* notes) {
  RemoteEvent event{href, etag, false, "", {}};
  IcsImport import;
  if (calendar.empty() || ReadIcsEvents(calendar, today, &import) != ICS_READ) return event;
  event.readable = true;
  for (ImportedEvent& imported : import.events) {
    if (event.uid.empty()) event.uid = imported.uid;
    if (imported.form == EventForm::DATED) event.dates = EventDates::FROM_TODAY;
    for (const std::string& line : imported.lines) event.lines.emplace_back(WithoutLineEnd(line));
  }
  notes->insert(notes->end(), import.notes.begin(), import.notes.end());
  return event;
}
