// One VEVENT as schedule lines: its times taken to the local wall clock, a rule to one repeating
// line (or one per weekday) or to its dated occurrences of the year ahead, and the notes of what
// did not come over as it was.
#include "calendar_io/vevent_lines.h"

#include <algorithm>
#include <cstdint>

#include "calendar_io/entry_text.h"
#include "calendar_io/zoned_time.h"
#include "machine/calendar_date.h"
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
  return WallClock{local, local.hour, local.minute};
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

CalendarDate YearAhead(const CalendarDate& today) { return DatePlusDays(today.year + 1, today.month, today.day, 0); }

// The starts of the event's occurrences (DTSTART, its RRULEs' and RDATEs', less EXDATE) from
// `from` up to `to`. libical's iterator gives the dates; a rule with no times of its own takes
// DTSTART's time of day, since the iterator keeps the hour a gap moved an occurrence to on the
// days after it, and each wall-clock time is read by SecondsOf.
std::vector<time_t> OccurrenceStarts(icalcomponent* event, const icaltimetype& from, const icaltimetype& to) {
  icaltimetype start = icalcomponent_get_dtstart(event);
  time_t first = SecondsOf(from);
  time_t last = SecondsOf(to);
  std::vector<time_t> starts;
  auto take = [&](icaltimetype t) {
    time_t seconds = SecondsOf(t);
    if (seconds >= first && seconds < last && !icalproperty_recurrence_is_excluded(event, &start, &t)) {
      starts.push_back(seconds);
    }
  };
  take(start);
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
    icalrecurrencetype rule = icalproperty_get_rrule(p);
    icalrecur_iterator* occurrences = icalrecur_iterator_new(rule, start);
    if (occurrences == nullptr) continue;
    // Only a rule that counts its occurrences must be gone through from its start.
    if (rule.count == 0) icalrecur_iterator_set_start(occurrences, from);
    bool startsOwnTime = Unset(rule.by_hour) && Unset(rule.by_minute) && Unset(rule.by_second);
    for (icaltimetype t = icalrecur_iterator_next(occurrences); !icaltime_is_null_time(t);
         t = icalrecur_iterator_next(occurrences)) {
      if (!t.is_date && startsOwnTime) {
        t.hour = start.hour;
        t.minute = start.minute;
        t.second = start.second;
      }
      // The time of day may still move by the size of a gap: a day's margin.
      if (SecondsOf(t) >= last + SECONDS_PER_DAY) break;
      if (icaltime_compare(t, start) != 0) take(t);
    }
    icalrecur_iterator_free(occurrences);
  }
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
    // A period's start counts as none, as in libical's own expansion.
    icaldatetimeperiodtype date = icalproperty_get_rdate(p);
    if (!icaltime_is_null_time(date.time)) take(icalproperty_get_datetime_with_component(p, event));
  }
  return starts;
}

// The starts of the occurrences from `today` to one year ahead, in order, less the instances that
// other events replace.
std::vector<time_t> StartsInTheYearAhead(icalcomponent* event, const EventLines& lines, const CalendarDate& today,
                                         const std::set<time_t>* replaced) {
  CalendarDate limit = YearAhead(today);
  // The window is a little wider than the days wanted, so that no zone's offset cuts one off;
  // each occurrence is then kept by its local date. libical counts floating times as UTC, as
  // SecondsOf does.
  std::vector<time_t> starts = OccurrenceStarts(event, DateValue(today, -2), DateValue(limit, 2));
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

}  // namespace

icaltimetype DateValue(const CalendarDate& day, int plusDays) {
  icaltimetype t = icaltime_null_date();
  t.year = day.year;
  t.month = day.month;
  t.day = day.day;
  return icaltime_add(t, icaldurationtype_from_int(plusDays * SECONDS_PER_DAY));
}

bool IsFloating(const icaltimetype& t) { return t.is_date || t.zone == nullptr; }

time_t SecondsOf(const icaltimetype& t) { return IsFloating(t) ? icaltime_as_timet_with_zone(t, nullptr) : ZonedSeconds(t); }

// The entry text of an event's SUMMARY.
std::string EntryTextOf(icalcomponent* event) {
  const char* summary = icalcomponent_get_summary(event);
  return EntryTextFromSummary(summary != nullptr ? summary : "");
}

// The event as it came over, and its note.
void Settle(ImportedEvent&& event, EventRead* result) {
  std::string note = NoteOf(event);
  if (!note.empty()) result->notes.push_back(std::move(note));
  result->event = std::move(event);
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
  // A cancelled event, or a cancelled instance of a rule (how several calendars delete one
  // occurrence), is no entry; the rule's own reading leaves the instance's date out.
  icalproperty* status = icalcomponent_get_first_property(event, ICAL_STATUS_PROPERTY);
  if (status != nullptr && icalproperty_get_status(status) == ICAL_STATUS_CANCELLED) {
    imported.form = EventForm::CANCELLED;
    return Settle(std::move(imported), result);
  }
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

std::string EventName(const ImportedEvent& event) { return Quoted(event.text); }
