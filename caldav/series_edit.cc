// Each change is tried on the occurrences nearest the old line's day, and kept where the import of
// the changed data gives exactly the lines wanted: the same reading that brought the lines here
// decides which occurrence held them, so no second copy of its rules is needed.
#include "caldav/series_edit.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "caldav/resource_event.h"
#include "calendar_io/event_lines.h"
#include "calendar_io/vevent_lines.h"
#include "machine/clock.h"
#include "schedule/day_table.h"

namespace {

constexpr int SECONDS_PER_DAY = 86400;

std::vector<std::string> SortedLines(std::string_view calendar, const CalendarDate& today) {
  std::vector<std::string> notes;
  std::vector<std::string> lines = ReadResource("", "", calendar, today, &notes).lines;
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::string TextOf(icalcomponent* component) {
  char* text = icalcomponent_as_ical_string_r(component);
  std::string copy = text;
  icalmemory_free_buffer(text);
  return copy;
}

bool IsInstance(icalcomponent* event) {
  return icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr;
}

// The rule of the series: its first VEVENT that repeats and replaces no occurrence.
icalcomponent* RuleOf(icalcomponent* calendar) {
  for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event != nullptr;
       event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
    bool repeats = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) != nullptr ||
                   icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY) != nullptr;
    if (repeats && !IsInstance(event)) return event;
  }
  return nullptr;
}

int SecondsOfDay(const DateTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

// The day on which the schedule shows an occurrence starting at `seconds`.
int LocalDay(time_t seconds, bool floating) {
  if (floating) {
    time_t days = seconds / SECONDS_PER_DAY;
    return static_cast<int>(seconds % SECONDS_PER_DAY < 0 ? days - 1 : days);
  }
  DateTime local = SystemLocalTime(seconds);
  return DaysSinceEpoch(local.year, local.month, local.day);
}

// The seconds at which the local clock shows the floating time `wall`.
time_t LocalSeconds(const icaltimetype& wall) {
  time_t wanted = SecondsOf(wall);
  time_t guess = wanted;
  // Twice: a first guess off by the zone's offset, then by a change of summer time between.
  for (int i = 0; i < 2; i++) {
    DateTime shown = SystemLocalTime(guess);
    time_t shownAsUtc = static_cast<time_t>(DaysSinceEpoch(shown.year, shown.month, shown.day)) * SECONDS_PER_DAY +
                        SecondsOfDay(shown);
    guess += wanted - shownAsUtc;
  }
  return guess;
}

void CollectStart(icalcomponent*, icaltime_span* span, void* data) {
  static_cast<std::vector<time_t>*>(data)->push_back(span->start);
}

// The series' start and where its time zone is named.
struct RuleStart {
  icaltimetype start;
  icalproperty* property;
};

// A new property of a time of the rule's start's kind, with the TZID the start has.
icalproperty* InZoneOf(const RuleStart& rule, icalproperty* made) {
  icalparameter* tzid = icalproperty_get_first_parameter(rule.property, ICAL_TZID_PARAMETER);
  if (tzid != nullptr && !rule.start.is_date && icalproperty_get_first_parameter(made, ICAL_TZID_PARAMETER) == nullptr) {
    icalproperty_add_parameter(made, icalparameter_new_clone(tzid));
  }
  return made;
}

// The time of `seconds` in `zone` (null: floating, as SecondsOf counts it), as a date with `isDate`.
icaltimetype TimeIn(time_t seconds, bool isDate, const icaltimezone* zone) {
  icaltimetype t = icaltime_from_timet_with_zone(seconds, isDate, zone);
  // libical marks the time as UTC whatever the zone it was taken to; it is written in that zone.
  t.zone = zone;
  return t;
}

// The occurrence at `seconds` as a time of the kind of the rule's start: a date, a floating time,
// or a time of its zone.
icaltimetype OccurrenceTime(const RuleStart& rule, time_t seconds) {
  return TimeIn(seconds, rule.start.is_date, IsFloating(rule.start) ? nullptr : rule.start.zone);
}

// Takes out of `calendar` the instances that replace the occurrence at `seconds`.
void RemoveInstancesAt(icalcomponent* calendar, time_t seconds) {
  std::vector<icalcomponent*> found;
  for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event != nullptr;
       event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
    icalproperty* id = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
    if (id != nullptr && SecondsOf(icalproperty_get_datetime_with_component(id, event)) == seconds) found.push_back(event);
  }
  for (icalcomponent* event : found) {
    icalcomponent_remove_component(calendar, event);
    icalcomponent_free(event);
  }
}

void RemoveAll(icalcomponent* event, icalproperty_kind kind) {
  while (icalproperty* p = icalcomponent_get_first_property(event, kind)) {
    icalcomponent_remove_property(event, p);
    icalproperty_free(p);
  }
}

// A time of the line's export as the instance gets it: a date or a time of a floating rule as it
// is, a time of a zoned rule taken to its zone.
icalproperty* InstanceTime(const RuleStart& rule, icalproperty* exported, icalproperty* (*make)(icaltimetype)) {
  icaltimetype t = icalproperty_get_dtstart(exported);
  if (icalproperty_isa(exported) == ICAL_DTEND_PROPERTY) t = icalproperty_get_dtend(exported);
  if (IsFloating(rule.start) || t.is_date) return make(t);
  return InZoneOf(rule, make(TimeIn(LocalSeconds(t), false, rule.start.zone)));
}

// The instance that replaces the occurrence at `seconds` with the line the export made `line`.
icalcomponent* NewInstance(icalcomponent* ruleEvent, const RuleStart& rule, time_t seconds, icalcomponent* line,
                           int64_t stampSeconds) {
  icalcomponent* instance = icalcomponent_new_clone(ruleEvent);
  for (icalproperty_kind kind : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY, ICAL_EXRULE_PROPERTY,
                                 ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_DURATION_PROPERTY,
                                 ICAL_SUMMARY_PROPERTY, ICAL_PRIORITY_PROPERTY, ICAL_DTSTAMP_PROPERTY}) {
    RemoveAll(instance, kind);
  }
  icalcomponent_add_property(instance, InZoneOf(rule, icalproperty_new_recurrenceid(OccurrenceTime(rule, seconds))));
  icalproperty* start = icalcomponent_get_first_property(line, ICAL_DTSTART_PROPERTY);
  icalcomponent_add_property(instance, InstanceTime(rule, start, icalproperty_new_dtstart));
  if (icalproperty* end = icalcomponent_get_first_property(line, ICAL_DTEND_PROPERTY)) {
    icalcomponent_add_property(instance, InstanceTime(rule, end, icalproperty_new_dtend));
  }
  for (icalproperty_kind kind : {ICAL_SUMMARY_PROPERTY, ICAL_PRIORITY_PROPERTY}) {
    if (icalproperty* p = icalcomponent_get_first_property(line, kind)) {
      icalcomponent_add_property(instance, icalproperty_new_clone(p));
    }
  }
  icalcomponent_add_property(instance,
                             icalproperty_new_dtstamp(icaltime_from_timet_with_zone(stampSeconds, 0, icaltimezone_get_utc_timezone())));
  return instance;
}

// The VEVENT of an export's VCALENDAR of one line, parsed; null when there is none.
icalcomponent* ParsedEvent(const std::string& calendar, icalcomponent** parsed) {
  *parsed = icalparser_parse_string(calendar.c_str());
  return *parsed != nullptr ? icalcomponent_get_first_component(*parsed, ICAL_VEVENT_COMPONENT) : nullptr;
}

// One change tried on the occurrence at `seconds` of the series in `calendar`: the data changed,
// or empty when the import of it does not give `wanted`.
std::string TryChange(icalcomponent* calendar, time_t seconds, const SeriesChange& change, icalcomponent* line,
                      const std::vector<std::string>& wanted, const CalendarDate& today, int64_t stampSeconds) {
  icalcomponent* tried = icalcomponent_new_clone(calendar);
  RemoveInstancesAt(tried, seconds);
  icalcomponent* ruleEvent = RuleOf(tried);
  RuleStart rule{icalcomponent_get_dtstart(ruleEvent), icalcomponent_get_first_property(ruleEvent, ICAL_DTSTART_PROPERTY)};
  if (change.newEvent.empty()) {
    icalcomponent_add_property(ruleEvent, InZoneOf(rule, icalproperty_new_exdate(OccurrenceTime(rule, seconds))));
  } else {
    icalcomponent_add_component(tried, NewInstance(ruleEvent, rule, seconds, line, stampSeconds));
  }
  std::string text = TextOf(tried);
  icalcomponent_free(tried);
  return SortedLines(text, today) == wanted ? text : std::string();
}

}  // namespace

EditedSeries EditSeries(std::string_view calendar, const std::vector<SeriesChange>& changes, const CalendarDate& today,
                        int64_t stampSeconds) {
  EditedSeries edited;
  edited.made.assign(changes.size(), false);
  std::string current(calendar);
  std::vector<std::string> lines = SortedLines(current, today);
  for (size_t i = 0; i < changes.size(); i++) {
    const SeriesChange& change = changes[i];
    std::vector<std::string> wanted = lines;
    auto old = std::find(wanted.begin(), wanted.end(), change.oldLine);
    if (old == wanted.end()) continue;
    wanted.erase(old);
    if (!change.newEvent.empty()) {
      wanted.insert(std::upper_bound(wanted.begin(), wanted.end(), change.newLine), change.newLine);
    }
    icalcomponent* parsed = icalparser_parse_string(current.c_str());
    icalcomponent* ruleEvent = parsed != nullptr ? RuleOf(parsed) : nullptr;
    icalcomponent* lineCalendar = nullptr;
    icalcomponent* line = change.newEvent.empty() ? nullptr : ParsedEvent(change.newEvent, &lineCalendar);
    CalendarDate oldDay;
    if (ruleEvent != nullptr && (change.newEvent.empty() || line != nullptr) && DayOfDatedLine(change.oldLine, &oldDay)) {
      // The occurrences from two days before today's to two after the year ahead, so that no
      // zone's offset leaves one out, nearest to the old line's day first.
      std::vector<time_t> starts;
      icalcomponent_foreach_recurrence(ruleEvent, DateValue(today, -2), DateValue(DatePlusDays(today.year + 1, today.month, today.day, 0), 2),
                                       CollectStart, &starts);
      bool floating = IsFloating(icalcomponent_get_dtstart(ruleEvent));
      int day = DaysSinceEpoch(oldDay.year, oldDay.month, oldDay.day);
      std::stable_sort(starts.begin(), starts.end(), [&](time_t a, time_t b) {
        return std::abs(LocalDay(a, floating) - day) < std::abs(LocalDay(b, floating) - day);
      });
      for (time_t seconds : starts) {
        std::string text = TryChange(parsed, seconds, change, line, wanted, today, stampSeconds);
        if (text.empty()) continue;
        current = std::move(text);
        lines = std::move(wanted);
        edited.made[i] = true;
        break;
      }
    }
    if (lineCalendar != nullptr) icalcomponent_free(lineCalendar);
    if (parsed != nullptr) icalcomponent_free(parsed);
  }
  if (std::find(edited.made.begin(), edited.made.end(), true) == edited.made.end()) return edited;
  edited.calendar = current;
  std::vector<std::string> notes;
  edited.lines = ReadResource("", "", current, today, &notes).lines;
  return edited;
}
