// Reading an iCalendar file as a stream, one VCALENDAR and one component at a time: its own
// BEGIN and END tracking gathers each component whole for libical's parser (which unfolds and
// unescapes it), keeps the zones read so far, finds the instances that replace an occurrence
// before the rules, and takes an event read before by the same key from the record.
#include "calendar_io/ics_import.h"

#include <libical/ical.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "calendar_io/entry_text.h"
#include "calendar_io/read_key.h"
#include "calendar_io/summary_blanks.h"
#include "calendar_io/vevent_lines.h"
#include "calendar_io/windows_zone.h"
#include "schedule_file/temp_rewrite.h"
#include "system/temporary_beside.h"

namespace {

// A line of ours for each thing libical could not read in `component` (it marks them with
// X-LIC-ERROR properties); true when the component was cut off by the end of the file.
bool TellParseErrors(icalcomponent* component, const std::string& where, std::vector<std::string>* notes) {
  bool cutOff = false;
  for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
    icalparameter* type = icalproperty_get_first_parameter(p, ICAL_XLICERRORTYPE_PARAMETER);
    icalparameter_xlicerrortype kind =
        type != nullptr ? icalparameter_get_xlicerrortype(type) : ICAL_XLICERRORTYPE_NONE;
    std::string text = BlankControls(icalproperty_get_xlicerror(p) != nullptr ? icalproperty_get_xlicerror(p) : "");
    // libical ends its message with the text it could not read, after the last ": ".
    size_t colon = text.rfind(": ");
    std::string data = colon == std::string::npos ? std::string() : text.substr(colon + 2);
    if (data.size() > 60) data = data.substr(0, 60) + "...";
    switch (kind) {
      case ICAL_XLICERRORTYPE_COMPONENTPARSEERROR:
        // The parser closes what the end of the file left open with this message.
        if (text.find("Missing END tag") == 0) {
          cutOff = true;
          continue;
        }
        notes->push_back(where + ": a line that is no property was ignored: \"" + data + "\"");
        continue;
      case ICAL_XLICERRORTYPE_VALUEPARSEERROR: {
        // A property without a value ("SUMMARY:") loses nothing.
        if (text.find("No value for") == 0) continue;
        size_t in = text.find(" value in ");
        size_t property = text.find(" property", in);
        std::string name = in != std::string::npos && property != std::string::npos
                               ? text.substr(in + 10, property - in - 10) : "property";
        notes->push_back(where + ": its " + name + " \"" + data + "\" cannot be read and was ignored");
        continue;
      }
      case ICAL_XLICERRORTYPE_PARAMETERNAMEPARSEERROR:
      case ICAL_XLICERRORTYPE_PARAMETERVALUEPARSEERROR:
        notes->push_back(where + ": a parameter that cannot be read was ignored: \"" + data + "\"");
        continue;
      default:
        notes->push_back(where + ": a line that cannot be read was ignored: \"" + data + "\"");
        continue;
    }
  }
  return cutOff;
}

// The lines of the file for libical's parser, which unfolds them; counted for the note of a
// file that ends too early.
struct LineSource {
  std::FILE* file = nullptr;
  long lines = 0;
  bool started = false;
};

// The UTF-8 byte order mark some programs write before the first line.
constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

char* NextLine(char* buffer, size_t size, void* data) {
  LineSource* source = static_cast<LineSource*>(data);
  char* got = std::fgets(buffer, static_cast<int>(size), source->file);
  if (got != nullptr && !source->started && std::strncmp(got, BYTE_ORDER_MARK, 3) == 0) {
    std::memmove(got, got + 3, std::strlen(got + 3) + 1);
  }
  source->started = true;
  if (got != nullptr && std::strchr(got, '\n') != nullptr) source->lines++;
  return got;
}

bool IsLine(const char* line, const char* name) { return strcasecmp(line, name) == 0; }
bool Begins(const char* line) { return strncasecmp(line, "BEGIN:", 6) == 0; }
bool Ends(const char* line) { return strncasecmp(line, "END:", 4) == 0; }

// A VCALENDAR's events are read one at a time: libical's parser gets the lines inside the
// VCALENDAR, so that each VEVENT and VTIMEZONE comes back whole by itself. Each event is read
// inside `holder`, a VCALENDAR with the zones read so far, so that its TZIDs find them.
struct StreamReading {
  const CalendarDate& today;
  const IcsSink& to;
  // The first pass, which reads only the zones and the instances that replace an occurrence of a
  // rule (RECURRENCE-ID), so that a rule is read once, knowing every instance wherever it stands.
  bool findingReplaced = false;
  icalcomponent* holder = nullptr;
  int calendar = -1;                       // the number of the VCALENDAR being read
  std::vector<ReplacedStarts> replaced;    // of each VCALENDAR: the instances others replace
  // The record of earlier imports, and the key of the VEVENT being read.
  RecordStore* known = nullptr;
  std::string key;
  std::string componentText;   // the lines of the component being keyed (its room kept)
  std::string summaryBlanks;   // at the start of the SUMMARY of the component given to the parser
};

// Whether the lines of `event`, just read from `component`, depend on nothing but its key: one
// occurrence, read with no note, whose time zones are the file's own (a system zone may change
// with the system's zone data), its lines as the record holds them.
bool ReadByKeyAlone(icalcomponent* component, icalcomponent* holder, const ImportedEvent& event, bool noted) {
  if (noted || event.uid.empty() || !event.recurrenceId.empty() || event.form != EventForm::AS_IS ||
      !event.reason.empty() || event.lines.empty()) {
    return false;
  }
  for (icalproperty_kind kind : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_XLICERROR_PROPERTY}) {
    if (icalcomponent_get_first_property(component, kind) != nullptr) return false;
  }
  for (icalproperty_kind kind : {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY}) {
    for (icalproperty* p = icalcomponent_get_first_property(component, kind); p != nullptr;
         p = icalcomponent_get_next_property(component, kind)) {
      icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
      if (tzid != nullptr && icalcomponent_get_timezone(holder, icalparameter_get_tzid(tzid)) == nullptr) return false;
    }
  }
  for (const std::string& line : event.lines) {
    if (line.empty() || line.back() != '\n') return false;
  }
  const std::string& first = event.lines.front();
  size_t comma = first.find(',');
  return comma != std::string::npos && std::string_view(first).substr(comma + 1, first.size() - comma - 2) == event.text;
}

// The event the record holds for a VEVENT read before by the same key; false when it holds none.

// The event the record holds for a VEVENT read before by the same key; false when it holds none.
bool KnownEvent(StreamReading& reading, const std::string& key, ImportedEvent* event) {
  const RecordedEvent* recorded = FindStoredEventByKey(*reading.known, key);
  if (recorded == nullptr || recorded->lines.empty()) return false;
  size_t comma = recorded->lines.front().find(',');
  if (comma == std::string::npos) return false;
  event->uid = recorded->uid;
  event->text = recorded->lines.front().substr(comma + 1);
  for (const std::string& line : recorded->lines) event->lines.push_back(line + "\n");
  event->readKey = key;
  return true;
}

// The event and the notes of its reading handed on, the notes first.
void HandOn(StreamReading& reading, EventRead&& read) {
  for (std::string& note : read.notes) reading.to.note(std::move(note));
  reading.to.event(std::move(read.event));
}

// The start an instance replaces in its rule (RECURRENCE-ID), kept for the rule's reading.
void KeepReplacedStart(StreamReading& reading, icalcomponent* component) {
  const char* uid = icalcomponent_get_uid(component);
  icalproperty* id = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY);
  if (id == nullptr || uid == nullptr) return;
  reading.replaced[reading.calendar][uid].insert(SecondsOf(icalproperty_get_datetime_with_component(id, component)));
}

void ReadOneEvent(StreamReading& reading, icalcomponent* component) {
  const ReplacedStarts& replaced = reading.replaced[reading.calendar];
  EventRead read;
  if (icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY) == nullptr) {
    ReadEvent(component, reading.today, replaced, &read);
    if (!reading.key.empty() && ReadByKeyAlone(component, reading.holder, read.event, !read.notes.empty())) {
      read.event.readKey = reading.key;
    }
  } else {
    ImportedEvent imported;
    imported.text = EntryTextOf(component);
    if (TellParseErrors(component, EventName(imported), &read.notes)) {
      imported.form = EventForm::LEFT_OUT;
      imported.reason = "the file ends inside it";
      Settle(std::move(imported), &read);
    } else {
      ReadEvent(component, reading.today, replaced, &read);
    }
  }
  HandOn(reading, std::move(read));
}

void ReadComponent(StreamReading& reading, icalcomponent* component) {
  icalcomponent_kind kind = icalcomponent_isa(component);
  if (kind == ICAL_VTIMEZONE_COMPONENT) {
    icalcomponent_add_component(reading.holder, component);
    return;
  }
  if (kind != ICAL_VEVENT_COMPONENT) {
    icalcomponent_free(component);
    return;
  }
  RestoreSummaryBlanks(component, reading.summaryBlanks);
  icalcomponent_add_component(reading.holder, component);
  NameWindowsZones(component);
  if (reading.findingReplaced) {
    KeepReplacedStart(reading, component);
  } else {
    ReadOneEvent(reading, component);
  }
  icalcomponent_remove_component(reading.holder, component);
  icalcomponent_free(component);
}

// A line of a VCALENDAR's own (not in one of its components): libical reads it as a property,
// which this import does not use; one it cannot read is told.
void ReadCalendarLine(StreamReading& reading, const char* line) {
  icalproperty* property = icalproperty_new_from_string(line);
  if (property == nullptr) {
    reading.to.note("the calendar: a line that cannot be read was ignored: \"" +
                                    BlankControls(std::string(line).substr(0, 60)) + "\"");
    return;
  }
  icalproperty_free(property);
}

void EndCalendar(StreamReading& reading) {
  if (reading.holder != nullptr) icalcomponent_free(reading.holder);
  reading.holder = nullptr;
}

// The properties of a VEVENT this import reads, with what libical's expansion of its rules may
// look at (EXRULE), and libical's marks of what it could not read.
constexpr const char* READ_PROPERTIES[] = {"UID",   "RECURRENCE-ID", "DTSTART", "DTEND",  "DURATION", "SUMMARY",
                                           "PRIORITY", "RRULE",      "RDATE",   "EXDATE", "EXRULE",   "STATUS",
                                           "X-LIC-ERROR"};

// Whether a VEVENT's line goes to the parser: libical looks each property's name up in its list of
// all names, one after another, so the properties this import does not read, and the components
// inside the event (alarms), are left out. A line of no property's name goes, so it is told.
bool ReadHere(const char* line) {
  size_t name = std::strcspn(line, ";:");
  if (line[name] == '\0' || name == 0) return true;
  for (size_t i = 0; i < name; i++) {
    if (!std::isalnum(static_cast<unsigned char>(line[i])) && line[i] != '-') return true;
  }
  for (const char* read : READ_PROPERTIES) {
    if (std::strlen(read) == name && strncasecmp(line, read, name) == 0) return true;
  }
  return false;
}

// The lines of a gathered VEVENT that go to the parser: its BEGIN and END, and the lines of its
// own that ReadHere keeps.
void KeepReadLines(std::vector<char*>& gathered) {
  size_t kept = 0;
  int depth = 0;   // 1 on the event's own lines, more inside a component of it
  for (char* line : gathered) {
    bool begins = Begins(line);
    bool ends = Ends(line);
    if (begins) depth++;
    bool keep = depth == 1 && (begins || ends || ReadHere(line));
    if (ends) depth--;
    if (keep) {
      gathered[kept++] = line;
    } else {
      icalmemory_free_buffer(line);
    }
  }
  gathered.resize(kept);
}

// The lines gathered to the parser, in order, and what it makes of them read.
void GiveToParser(StreamReading& reading, icalparser* parser, std::vector<char*>& gathered) {
  reading.summaryBlanks = ReadSummaryBlanks(gathered);
  for (char* line : gathered) {
    // The parser copies what it keeps of the line (its documentation says otherwise).
    icalcomponent* component = icalparser_add_line(parser, line);
    icalmemory_free_buffer(line);
    if (component != nullptr) ReadComponent(reading, component);
  }
  gathered.clear();
  reading.key.clear();
}

void Discard(std::vector<char*>& gathered) {
  for (char* line : gathered) icalmemory_free_buffer(line);
  gathered.clear();
}

// Whether a gathered VEVENT is an instance that replaces an occurrence (it has a RECURRENCE-ID).
bool ReplacesAnOccurrence(const std::vector<char*>& gathered) {
  constexpr size_t NAME = sizeof "RECURRENCE-ID" - 1;
  for (const char* line : gathered) {
    if (strncasecmp(line, "RECURRENCE-ID", NAME) == 0 && (line[NAME] == ';' || line[NAME] == ':')) return true;
  }
  return false;
}

// A component of the VCALENDAR gathered whole: a VEVENT read before by the same key comes from
// the record; the others go to the parser. A VTIMEZONE's lines go into the key of what follows.
// The first pass gives the parser only the zones and the instances.
void EndComponent(StreamReading& reading, icalparser* parser, std::vector<char*>& gathered, ReadKey& zones) {
  bool event = IsLine(gathered.front(), "BEGIN:VEVENT");
  bool zone = IsLine(gathered.front(), "BEGIN:VTIMEZONE");
  if (reading.findingReplaced) {
    if (zone || (event && ReplacesAnOccurrence(gathered))) return GiveToParser(reading, parser, gathered);
    return Discard(gathered);
  }
  ReadKey key = zones;
  if (event || zone) {
    std::string& text = reading.componentText;
    text.clear();
    for (char* line : gathered) {
      text += line;
      text += '\n';
    }
    key = NextKey(zones, text);
  }
  if (zone) zones = key;
  if (event) reading.key = key.Text();
  ImportedEvent known;
  if (event && reading.known != nullptr && KnownEvent(reading, reading.key, &known)) {
    reading.to.event(std::move(known));
    Discard(gathered);
    reading.key.clear();
    return;
  }
  if (event) KeepReadLines(gathered);
  GiveToParser(reading, parser, gathered);
}

// One pass over the file: the first finds the instances, the second reads every event.
int ReadPass(std::FILE* file, StreamReading& reading) {
  LineSource source{file, 0};
  icalparser* parser = icalparser_new();
  icalparser_set_gen_data(parser, &source);
  int depth = 0;   // 1 inside a VCALENDAR, 2 and more inside its components
  int calendars = 0;
  std::vector<char*> gathered;   // the lines of the component being read
  ReadKey localZone = LocalZoneKey();
  ReadKey zones = localZone;     // and of the VCALENDAR's VTIMEZONEs read so far
  reading.calendar = -1;
  while (char* line = icalparser_get_line(parser, NextLine)) {
    if (depth == 0 || (depth == 1 && !Begins(line))) {
      if (depth == 0 && IsLine(line, "BEGIN:VCALENDAR")) {
        depth = 1;
        calendars++;
        reading.calendar++;
        if (reading.findingReplaced) reading.replaced.emplace_back();
        reading.holder = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
        zones = localZone;
      } else if (depth == 1 && IsLine(line, "END:VCALENDAR")) {
        depth = 0;
        EndCalendar(reading);
      } else if (depth == 1 && *line != '\0' && !reading.findingReplaced) {
        ReadCalendarLine(reading, line);
      }
      icalmemory_free_buffer(line);
      continue;
    }
    // A component of the VCALENDAR is gathered whole before the parser gets it.
    if (Begins(line)) depth++;
    if (Ends(line)) depth--;
    gathered.push_back(line);
    if (depth == 1) EndComponent(reading, parser, gathered, zones);
  }
  GiveToParser(reading, parser, gathered);
  if (depth > 0 && !reading.findingReplaced) {
    reading.to.note("the file ends at its line " + std::to_string(source.lines) +
                    " inside a VCALENDAR (it has no END:VCALENDAR there); its complete events were read");
  }
  // What the parser holds at the end of the file is a component the file did not end.
  icalcomponent* rest = depth > 1 ? icalparser_clean(parser) : nullptr;
  if (rest != nullptr) {
    // The parser still owns it and frees it with itself: it is read from a copy.
    ReadComponent(reading, icalcomponent_new_clone(rest));
  }
  EndCalendar(reading);
  icalparser_free(parser);
  return calendars;
}

// Two passes over `file`, which can be read again from its start.
IcsReadResult ReadIcsStream(std::FILE* file, const CalendarDate& today, const IcsSink& to, RecordStore* known) {
  // libical tells of what it cannot read in the components; it is never to end the program.
  icalerror_set_errors_are_fatal(0);
  StreamReading reading{today, to, true, nullptr, -1, {}, known, {}, {}};
  ReadPass(file, reading);
  if (std::fseek(file, 0, SEEK_SET) != 0) return ICS_NOT_READ;
  reading.findingReplaced = false;
  return ReadPass(file, reading) > 0 ? ICS_READ : ICS_NOT_ICALENDAR;
}

// The bytes of a file that cannot be read twice (a pipe) in a temporary file beside `beside`
// that can; null when they cannot be copied (`notCopied` then tells whether the copy failed
// rather than the reading, and errno why).
std::FILE* CopyToTemporary(std::FILE* file, const std::string& beside, bool* notCopied) {
  std::FILE* copy = OpenTemporaryBeside(beside, SCHEDULE_TEMPORARY_PREFIX);
  *notCopied = copy == nullptr;
  if (copy == nullptr) return nullptr;
  char block[65536];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
    if (std::fwrite(block, 1, got, copy) != got) break;
  }
  if (std::ferror(file) != 0) {
    std::fclose(copy);
    return nullptr;
  }
  if (std::ferror(copy) != 0 || std::fflush(copy) != 0 || std::fseek(copy, 0, SEEK_SET) != 0) {
    int error = errno;
    std::fclose(copy);
    *notCopied = true;
    errno = error;
    return nullptr;
  }
  return copy;
}

IcsSink CollectInto(IcsImport* result) {
  return IcsSink{[result](ImportedEvent&& event) { result->events.push_back(std::move(event)); },
                 [result](std::string&& note) { result->notes.push_back(std::move(note)); }};
}

}  // namespace

IcsReadResult StreamIcsEvents(std::FILE* file, const CalendarDate& today, const IcsSink& to, RecordStore* known,
                              const std::string& beside) {
  std::FILE* copy = nullptr;
  if (std::fseek(file, 0, SEEK_SET) != 0) {
    bool notCopied = false;
    copy = CopyToTemporary(file, beside, &notCopied);
    if (copy == nullptr) return notCopied ? ICS_NOT_COPIED : ICS_NOT_READ;
  }
  std::FILE* read = copy != nullptr ? copy : file;
  IcsReadResult result = ReadIcsStream(read, today, to, known);
  if (std::ferror(read) != 0) result = ICS_NOT_READ;
  if (copy != nullptr) std::fclose(copy);
  return result;
}

IcsReadResult ReadIcsEvents(std::string_view ics, const CalendarDate& today, IcsImport* result,
                            RecordStore* known) {
  if (ics.empty()) return ICS_NOT_ICALENDAR;
  std::FILE* file = fmemopen(const_cast<char*>(ics.data()), ics.size(), "r");
  if (file == nullptr) return ICS_NOT_READ;
  // A file in memory is read twice without a copy.
  IcsReadResult read = StreamIcsEvents(file, today, CollectInto(result), known, "");
  std::fclose(file);
  return read;
}
