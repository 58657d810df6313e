// Reading VEVENTs with libical (parsing, unescaping, unfolding, time zones and the expansion of
// rules) one VCALENDAR at a time, and turning each into the schedule's forms.
#include "calendar_io/ics_import.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <strings.h>

#include "calendar_io/entry_text.h"
#include "calendar_io/read_key.h"
#include "machine/clock.h"
#include "machine/sjis.h"
#include "schedule/entry_days.h"
#include "schedule/line_text.h"

namespace {

constexpr int SECONDS_PER_DAY = 86400;
constexpr int MAX_EVENT_DAYS = 366;   // days given to one occurrence

// A moment as the local wall clock shows it.
struct WallClock {
  CalendarDate date;
  int hour = 0;
  int minute = 0;
};

int DateKey(const CalendarDate& d) { return d.year * 10000 + d.month * 100 + d.day; }

// Floating times and dates are wall-clock times as written; libical counts them as UTC seconds.
bool IsFloating(const icaltimetype& t) { return t.is_date || t.zone == nullptr; }

time_t SecondsOf(const icaltimetype& t) { return icaltime_as_timet_with_zone(t, IsFloating(t) ? nullptr : t.zone); }

WallClock WallClockOf(time_t seconds, bool floating) {
  if (floating) {
    int64_t days = seconds / SECONDS_PER_DAY;
    int64_t rest = seconds % SECONDS_PER_DAY;
    if (rest < 0) {
      rest += SECONDS_PER_DAY;
      days--;
    }
    return WallClock{DatePlusDays(1970, 1, 1, static_cast<int>(days)), static_cast<int>(rest / 3600),
                     static_cast<int>(rest / 60 % 60)};
  }
  DateTime local = SystemLocalTime(seconds);
  return WallClock{DatePlusDays(local.year, local.month, local.day, 0), local.hour, local.minute};
}

// What every line of one event shares.
struct EventLines {
  std::string text;
  int importance = 0;
  bool allDay = false;
  bool floating = false;
  bool hasEnd = false;
  time_t duration = 0;   // seconds from start to end
};

int MinuteOfDay(const WallClock& t) { return t.hour * 60 + t.minute; }

// Whether one line holds an occurrence from `start`: it ends on its day, or on the next day
// before its start time (a line's end before its start is on the next day).
bool FitsOneLine(const EventLines& event, time_t start) {
  if (event.allDay) return !event.hasEnd || event.duration <= SECONDS_PER_DAY;
  if (!event.hasEnd || event.duration < 0) return true;
  WallClock from = WallClockOf(start, event.floating);
  WallClock to = WallClockOf(start + event.duration, event.floating);
  if (DateKey(to.date) == DateKey(from.date)) return true;
  CalendarDate next = DatePlusDays(from.date.year, from.date.month, from.date.day, 1);
  return DateKey(to.date) == DateKey(next) && MinuteOfDay(to) < MinuteOfDay(from);
}

// The line of one occurrence starting at `start` (seconds as SecondsOf gives them), in `group`
// with the date fields of `date`; the caller has checked that one line holds it.
std::string OccurrenceLine(const EventLines& event, int group, DateSpec date, time_t start) {
  date.importance = event.importance;
  int times = 0;
  if (!event.allDay) {
    WallClock from = WallClockOf(start, event.floating);
    date.startHour = from.hour;
    date.startMinute = from.minute;
    times = 1;
    if (event.hasEnd && event.duration >= 0) {
      WallClock to = WallClockOf(start + event.duration, event.floating);
      date.endHour = to.hour;
      date.endMinute = to.minute;
      times = 2;
    }
  }
  return BuildScheduleLine(date, group * 3 + times, event.text);
}

DateSpec DatedSpec(const CalendarDate& day) {
  DateSpec date;
  date.year = day.year;
  date.month = day.month;
  date.day = day.day;
  return date;
}

bool Unset(const short* byPart) { return byPart[0] == ICAL_RECURRENCE_ARRAY_MAX; }
bool AtMostOne(const short* byPart) { return Unset(byPart) || byPart[1] == ICAL_RECURRENCE_ARRAY_MAX; }

// The weekdays 0-6 of a BYDAY without positions; false when a day has a position (the 2nd Monday).
bool PlainWeekdays(const short* byDay, std::vector<int>* weekdays) {
  for (int i = 0; byDay[i] != ICAL_RECURRENCE_ARRAY_MAX; i++) {
    if (icalrecurrencetype_day_position(byDay[i]) != 0) return false;
    weekdays->push_back(static_cast<int>(icalrecurrencetype_day_day_of_week(byDay[i])) - 1);
  }
  return true;
}

// How a rule comes over: as one repeating line or several, or as its dated occurrences.
enum RuleKind { RULE_YEARLY, RULE_MONTHLY, RULE_MONTHLY_IN_YEAR, RULE_WEEKLY, RULE_DATED };

struct RuleShape {
  RuleKind kind = RULE_DATED;
  int monthDay = 0;
  std::vector<int> weekdays;
};

// The shape of a rule whose first occurrence falls on the local day `first`.
RuleShape ShapeOfRule(const icalrecurrencetype& r, const CalendarDate& first) {
  RuleShape shape;
  bool onlyDayParts = Unset(r.by_second) && Unset(r.by_minute) && Unset(r.by_hour) && Unset(r.by_year_day) &&
                      Unset(r.by_week_no) && Unset(r.by_set_pos) && r.rscale == nullptr;
  bool endless = r.count == 0 && icaltime_is_null_time(r.until);
  if (!onlyDayParts || r.interval != 1 || r.count != 0) return shape;
  switch (r.freq) {
    case ICAL_YEARLY_RECURRENCE:
      if (endless && Unset(r.by_day) && AtMostOne(r.by_month) && AtMostOne(r.by_month_day) &&
          (Unset(r.by_month) || r.by_month[0] == first.month) &&
          (Unset(r.by_month_day) || r.by_month_day[0] == first.day)) {
        shape.kind = RULE_YEARLY;
      }
      return shape;
    case ICAL_MONTHLY_RECURRENCE: {
      if (!Unset(r.by_day) || !Unset(r.by_month) || !AtMostOne(r.by_month_day)) return shape;
      shape.monthDay = Unset(r.by_month_day) ? first.day : r.by_month_day[0];
      if (shape.monthDay < 1) return shape;
      if (endless) {
        shape.kind = RULE_MONTHLY;
      } else if (first.month == 1 && first.day == shape.monthDay && r.until.year == first.year &&
                 r.until.month == 12 && r.until.day == 31) {
        // That day of every month of one year: a full date with the month "**".
        shape.kind = RULE_MONTHLY_IN_YEAR;
      }
      return shape;
    }
    case ICAL_WEEKLY_RECURRENCE:
    case ICAL_DAILY_RECURRENCE:
      if (!endless || !Unset(r.by_month) || !Unset(r.by_month_day) || !PlainWeekdays(r.by_day, &shape.weekdays)) {
        return shape;
      }
      if (shape.weekdays.empty() && r.freq == ICAL_WEEKLY_RECURRENCE) shape.weekdays.push_back(first.weekday);
      if (shape.weekdays.empty()) shape.weekdays = {0, 1, 2, 3, 4, 5, 6};
      shape.kind = RULE_WEEKLY;
      return shape;
    default:
      return shape;
  }
}

// Whether a rule of the event gives more than one time a day: its dates would be too many to list
// (a rule every second gives 31 million in a year, and takes as long to expand).
bool RepeatsWithinADay(icalcomponent* event) {
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
    icalrecurrencetype r = icalproperty_get_rrule(p);
    if (r.freq == ICAL_SECONDLY_RECURRENCE || r.freq == ICAL_MINUTELY_RECURRENCE || r.freq == ICAL_HOURLY_RECURRENCE ||
        !Unset(r.by_hour) || !Unset(r.by_minute) || !Unset(r.by_second)) {
      return true;
    }
  }
  return false;
}

// The starts of instances that other VEVENTs of the same UID replace (RECURRENCE-ID).
using ReplacedStarts = std::map<std::string, std::set<time_t>>;

void CollectOccurrence(icalcomponent*, icaltime_span* span, void* data) {
  static_cast<std::vector<time_t>*>(data)->push_back(span->start);
}

icaltimetype DateValue(const CalendarDate& day, int plusDays) {
  icaltimetype t = icaltime_null_date();
  t.year = day.year;
  t.month = day.month;
  t.day = day.day;
  return icaltime_add(t, icaldurationtype_from_int(plusDays * SECONDS_PER_DAY));
}

CalendarDate YearAhead(const CalendarDate& today) { return DatePlusDays(today.year + 1, today.month, today.day, 0); }

// The starts of the occurrences from `today` to one year ahead, in order: libical's expansion of
// RRULE, RDATE and EXDATE, less the instances that other events replace.
std::vector<time_t> StartsInTheYearAhead(icalcomponent* event, const EventLines& lines, const CalendarDate& today,
                                         const std::set<time_t>* replaced) {
  CalendarDate limit = YearAhead(today);
  // The window is a little wider than the days wanted, so that no zone's offset cuts one off;
  // each occurrence is then kept by its local date. libical counts floating times as UTC, as
  // SecondsOf does.
  std::vector<time_t> starts;
  icalcomponent_foreach_recurrence(event, DateValue(today, -2), DateValue(limit, 2), CollectOccurrence, &starts);
  std::sort(starts.begin(), starts.end());
  std::vector<time_t> kept;
  for (time_t seconds : starts) {
    if (replaced != nullptr && replaced->count(seconds) != 0) continue;
    WallClock local = WallClockOf(seconds, lines.floating);
    if (DateKey(local.date) >= DateKey(today) && DateKey(local.date) < DateKey(limit)) kept.push_back(seconds);
  }
  return kept;
}

// The lines of one occurrence from `start`: one line where one holds it, else a line for every
// day it covers, the first from its start time, the last up to its end, the days between whole.
// `cut` is set when it lasts more than MAX_EVENT_DAYS days (only those are given).
std::vector<std::string> SpanLines(const EventLines& event, time_t start, bool* cut) {
  WallClock from = WallClockOf(start, event.floating);
  if (FitsOneLine(event, start)) return {OccurrenceLine(event, FULL_DATE_FORMS, DatedSpec(from.date), start)};
  WallClock to = WallClockOf(start + event.duration, event.floating);
  int64_t days = (SecondsOf(DateValue(to.date, 0)) - SecondsOf(DateValue(from.date, 0))) / SECONDS_PER_DAY;
  // An all-day event ends on the day after its last; a timed one that ends at midnight too.
  bool lastDayWhole = event.allDay || MinuteOfDay(to) == 0;
  if (!lastDayWhole) days++;
  *cut = days > MAX_EVENT_DAYS;
  days = std::min<int64_t>(days, MAX_EVENT_DAYS);
  std::vector<std::string> lines;
  for (int k = 0; k < days; k++) {
    DateSpec date = DatedSpec(DatePlusDays(from.date.year, from.date.month, from.date.day, k));
    date.importance = event.importance;
    int times = 0;
    if (!event.allDay && k == 0) {
      date.startHour = from.hour;
      date.startMinute = from.minute;
      times = 1;
    } else if (!event.allDay && k == days - 1 && !lastDayWhole && !*cut) {
      date.startHour = 0;
      date.startMinute = 0;
      date.endHour = to.hour;
      date.endMinute = to.minute;
      times = 2;
    }
    lines.push_back(BuildScheduleLine(date, FULL_DATE_FORMS * 3 + times, event.text));
  }
  return lines;
}

// The entry text of an event's SUMMARY.
std::string EntryTextOf(icalcomponent* event) {
  const char* summary = icalcomponent_get_summary(event);
  return EntryTextFromSummary(summary != nullptr ? summary : "");
}

// An event named in a note by its text as the schedule gets it: one line, no control characters.
std::string Quoted(const std::string& text) { return "\"" + SjisToUtf8(text) + "\""; }

// Whether a repeating line from `today` on would show the entry on a day before `first`, the
// rule's first occurrence here.
bool ShowsBeforeFirst(const std::string& line, const CalendarDate& today, const CalendarDate& first) {
  EntryDate entry;
  if (!ReadEntryDate(DatePartOf(line), &entry)) return false;
  // The nine years bound the search: 29 February comes back within eight.
  for (int k = 0; k < 9 * 366; k++) {
    CalendarDate day = DatePlusDays(today.year, today.month, today.day, k);
    if (DateKey(day) >= DateKey(first)) return false;
    if (FallsOn(entry, day)) return true;
  }
  return false;
}

// Whether every occurrence of the year ahead starts and ends here at the local times of the first
// (a zone with summer time moves them against one without).
bool SameLocalTimes(icalcomponent* event, const EventLines& lines, const CalendarDate& today, time_t firstStart) {
  WallClock first = WallClockOf(firstStart, lines.floating);
  WallClock firstEnd = WallClockOf(firstStart + lines.duration, lines.floating);
  for (time_t start : StartsInTheYearAhead(event, lines, today, nullptr)) {
    if (MinuteOfDay(WallClockOf(start, lines.floating)) != MinuteOfDay(first)) return false;
    if (MinuteOfDay(WallClockOf(start + lines.duration, lines.floating)) != MinuteOfDay(firstEnd)) return false;
  }
  return true;
}

std::string DateText(const CalendarDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", d.year, d.month, d.day);
  return text;
}

// The lines of a rule that one repeating line (or one per weekday) holds; empty when none does.
std::vector<std::string> RepeatingLines(const RuleShape& shape, const EventLines& lines, const CalendarDate& first,
                                        time_t startSeconds) {
  DateSpec date;
  switch (shape.kind) {
    case RULE_YEARLY:
      date.month = first.month;
      date.day = first.day;
      return {OccurrenceLine(lines, MONTH_DAY_FORMS, date, startSeconds)};
    case RULE_MONTHLY:
      date.month = EVERY_MONTH;
      date.day = shape.monthDay;
      return {OccurrenceLine(lines, MONTH_DAY_FORMS, date, startSeconds)};
    case RULE_MONTHLY_IN_YEAR:
      date.year = first.year;
      date.month = EVERY_MONTH;
      date.day = shape.monthDay;
      return {OccurrenceLine(lines, FULL_DATE_FORMS, date, startSeconds)};
    case RULE_WEEKLY: {
      std::vector<std::string> weekly;
      for (int weekday : shape.weekdays) {
        date.weekday = weekday;
        weekly.push_back(OccurrenceLine(lines, WEEKDAY_FORMS, date, startSeconds));
      }
      return weekly;
    }
    case RULE_DATED:
      return {};
  }
  return {};
}

// The note of an event that did not come over as it was; empty for one that did.
std::string NoteOf(const ImportedEvent& event) {
  if (event.form == EventForm::LEFT_OUT) return EventName(event) + ": " + event.reason + "; left out";
  if (event.form == EventForm::DATED) {
    return EventName(event) + ": " + event.reason + "; " + std::to_string(event.lines.size()) +
           (event.lines.size() == 1 ? " dated entry" : " dated entries") + " from today up to one year ahead";
  }
  return event.reason.empty() ? "" : EventName(event) + ": " + event.reason;
}

// One VEVENT as read: its event and the notes of its reading, until they are handed on.
struct EventRead {
  ImportedEvent event;
  std::vector<std::string> notes;
};

// The event as it came over, and its note.
void Settle(ImportedEvent&& event, EventRead* result) {
  std::string note = NoteOf(event);
  if (!note.empty()) result->notes.push_back(std::move(note));
  result->event = std::move(event);
}

// A note for each time zone the event names that neither the file nor the system knows: its
// times are then taken as local time.
void TellUnknownZones(icalcomponent* event, const ImportedEvent& imported, EventRead* result) {
  for (icalproperty_kind kind : {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY}) {
    icalproperty* p = icalcomponent_get_first_property(event, kind);
    icalparameter* tzid = p != nullptr ? icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER) : nullptr;
    if (tzid == nullptr) continue;
    icaltimetype t = icalproperty_get_datetime_with_component(p, event);
    if (t.zone != nullptr || t.is_date) continue;
    result->notes.push_back(EventName(imported) + ": its time zone \"" + BlankControls(icalparameter_get_tzid(tzid)) +
                            "\" is in neither the file nor the system's zone database; its times are taken as local time");
    return;
  }
}

// The lines of one VEVENT.
void ReadEvent(icalcomponent* event, const CalendarDate& today, const ReplacedStarts& replaced, EventRead* result) {
  EventLines lines;
  ImportedEvent imported;
  lines.text = EntryTextOf(event);
  imported.text = lines.text;
  const char* uid = icalcomponent_get_uid(event);
  if (uid != nullptr) imported.uid = uid;
  icalproperty* recurrenceId = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
  if (recurrenceId != nullptr) imported.recurrenceId = icalproperty_get_value_as_string(recurrenceId);
  auto leaveOut = [&](const std::string& reason) {
    imported.form = EventForm::LEFT_OUT;
    imported.reason = reason;
    Settle(std::move(imported), result);
  };
  if (icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY) == nullptr) {
    return leaveOut("an event without a readable start (DTSTART)");
  }
  TellUnknownZones(event, imported, result);
  icaltimetype start = icalcomponent_get_dtstart(event);
  icalproperty* priority = icalcomponent_get_first_property(event, ICAL_PRIORITY_PROPERTY);
  if (priority != nullptr) {
    int value = icalproperty_get_priority(priority);
    lines.importance = value >= 1 && value <= 4 ? 1 : 0;
  }
  lines.allDay = start.is_date != 0;
  lines.floating = IsFloating(start);
  lines.hasEnd = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY) != nullptr ||
                 icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY) != nullptr;
  time_t startSeconds = SecondsOf(start);
  if (lines.hasEnd) lines.duration = SecondsOf(icalcomponent_get_dtend(event)) - startSeconds;
  if (lines.hasEnd && lines.duration < 0) {
    imported.reason = "its end lies before its start, so only the start is kept";
    lines.hasEnd = false;
  }
  WallClock first = WallClockOf(startSeconds, lines.floating);
  if (first.date.year < 1 || first.date.year > 9999) return leaveOut("an event outside the years 1-9999");

  auto replacedHere = uid != nullptr ? replaced.find(uid) : replaced.end();
  const std::set<time_t>* replacedStarts = replacedHere != replaced.end() ? &replacedHere->second : nullptr;
  icalproperty* rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
  bool isInstance = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr;
  bool repeats = !isInstance && (rrule != nullptr || icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY) != nullptr);

  bool cut = false;
  if (!repeats) {
    imported.lines = SpanLines(lines, startSeconds, &cut);
    if (cut) imported.reason = "it lasts more than " + std::to_string(MAX_EVENT_DAYS) + " days; its first " +
                               std::to_string(MAX_EVENT_DAYS) + " came over";
    return Settle(std::move(imported), result);
  }

  bool oneRule = rrule != nullptr && icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY) == nullptr &&
                 icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY) == nullptr &&
                 icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY) == nullptr && replacedStarts == nullptr;
  // A rule is kept as a rule only when its days are the same in its own zone and here.
  bool sameDayHere = lines.floating || (start.year == first.date.year && start.month == first.date.month &&
                                        start.day == first.date.day);
  std::string why = "its repetition has no form in the schedule";
  if (oneRule && sameDayHere) {
    RuleShape shape = ShapeOfRule(icalproperty_get_rrule(rrule), first.date);
    std::vector<std::string> repeating = RepeatingLines(shape, lines, first.date, startSeconds);
    if (!repeating.empty() && !FitsOneLine(lines, startSeconds)) {
      why = "it lasts past the next day's start, which no repeating line can hold";
    } else if (!repeating.empty() && !lines.floating && !SameLocalTimes(event, lines, today, startSeconds)) {
      why = "its local time changes over the year (summer time in its zone)";
    } else if (!repeating.empty() && ShowsBeforeFirst(repeating.front(), today, first.date)) {
      why = "it starts on " + DateText(first.date) + ", and a repeating line would show it before that";
    } else if (!repeating.empty()) {
      imported.lines = std::move(repeating);
      return Settle(std::move(imported), result);
    }
  }
  if (RepeatsWithinADay(event)) return leaveOut("it repeats within a day, which the schedule cannot hold");
  for (time_t occurrence : StartsInTheYearAhead(event, lines, today, replacedStarts)) {
    std::vector<std::string> span = SpanLines(lines, occurrence, &cut);
    imported.lines.insert(imported.lines.end(), span.begin(), span.end());
  }
  imported.form = EventForm::DATED;
  imported.reason = why;
  Settle(std::move(imported), result);
}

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
};

char* NextLine(char* buffer, size_t size, void* data) {
  LineSource* source = static_cast<LineSource*>(data);
  char* got = std::fgets(buffer, static_cast<int>(size), source->file);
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
  } else if (TellParseErrors(component, Quoted(EntryTextOf(component)), &read.notes)) {
    ImportedEvent imported;
    imported.text = EntryTextOf(component);
    imported.form = EventForm::LEFT_OUT;
    imported.reason = "the file ends inside it";
    Settle(std::move(imported), &read);
  } else {
    ReadEvent(component, reading.today, replaced, &read);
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
  icalcomponent_add_component(reading.holder, component);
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
                                           "PRIORITY", "RRULE",      "RDATE",   "EXDATE", "EXRULE",   "X-LIC-ERROR"};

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

// The bytes of a file that cannot be read twice (a pipe) in a temporary file that can; null when
// they cannot be copied.
std::FILE* CopyToTemporary(std::FILE* file) {
  std::FILE* copy = std::tmpfile();
  if (copy == nullptr) return nullptr;
  char block[65536];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
    if (std::fwrite(block, 1, got, copy) != got) break;
  }
  if (std::ferror(file) != 0 || std::ferror(copy) != 0 || std::fflush(copy) != 0 || std::fseek(copy, 0, SEEK_SET) != 0) {
    std::fclose(copy);
    return nullptr;
  }
  return copy;
}

IcsSink CollectInto(IcsImport* result) {
  return IcsSink{[result](ImportedEvent&& event) { result->events.push_back(std::move(event)); },
                 [result](std::string&& note) { result->notes.push_back(std::move(note)); }};
}

}  // namespace

std::string EventName(const ImportedEvent& event) { return Quoted(event.text); }

IcsReadResult StreamIcsEvents(std::FILE* file, const CalendarDate& today, const IcsSink& to, RecordStore* known) {
  std::FILE* copy = nullptr;
  if (std::fseek(file, 0, SEEK_SET) != 0) {
    copy = CopyToTemporary(file);
    if (copy == nullptr) return ICS_NOT_READ;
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
  IcsReadResult read = StreamIcsEvents(file, today, CollectInto(result), known);
  std::fclose(file);
  return read;
}
