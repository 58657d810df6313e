// Reading VEVENTs with libical (parsing, unescaping, unfolding, time zones and the expansion of
// rules) and turning each into the schedule's forms.
#include "calendar_io/ics_import.h"

#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <set>

#include "calendar_io/entry_text.h"
#include "machine/clock.h"
#include "machine/dos_text.h"
#include "machine/sjis.h"
#include "planedt/temp_rewrite.h"
#include "schedule/line_text.h"

namespace {

constexpr int SECONDS_PER_DAY = 86400;
constexpr int MAX_EVENT_DAYS = 366;   // days given to one all-day event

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

// The line of one occurrence starting at `start` (seconds as SecondsOf gives them), in `group`
// with the date fields of `date`.
std::string OccurrenceLine(const EventLines& event, int group, DateSpec date, time_t start) {
  date.importance = event.importance;
  int times = 0;
  if (!event.allDay) {
    WallClock from = WallClockOf(start, event.floating);
    date.startHour = from.hour;
    date.startMinute = from.minute;
    times = 1;
    // An end on another day than the start cannot be written; the start alone is kept.
    WallClock to = WallClockOf(start + event.duration, event.floating);
    if (event.hasEnd && event.duration >= 0 && DateKey(to.date) == DateKey(from.date)) {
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

ReplacedStarts FindReplacedStarts(icalcomponent* calendar) {
  ReplacedStarts replaced;
  for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event != nullptr;
       event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
    icalproperty* id = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
    const char* uid = icalcomponent_get_uid(event);
    if (id == nullptr || uid == nullptr) continue;
    replaced[uid].insert(SecondsOf(icalproperty_get_datetime_with_component(id, event)));
  }
  return replaced;
}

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

// The lines of the occurrences from `today` to one year ahead, in order: libical's expansion of
// RRULE, RDATE and EXDATE, less the instances that other events replace.
std::vector<std::string> DatedOccurrenceLines(icalcomponent* event, const EventLines& lines, const CalendarDate& today,
                                              const std::set<time_t>* replaced) {
  CalendarDate limit = DatePlusDays(today.year + 1, today.month, today.day, 0);
  // The window is a little wider than the days wanted, so that no zone's offset cuts one off;
  // each occurrence is then kept by its local date. libical counts floating times as UTC, as
  // SecondsOf does.
  std::vector<time_t> starts;
  icalcomponent_foreach_recurrence(event, DateValue(today, -2), DateValue(limit, 2), CollectOccurrence, &starts);
  std::sort(starts.begin(), starts.end());
  std::vector<std::string> result;
  for (time_t seconds : starts) {
    if (replaced != nullptr && replaced->count(seconds) != 0) continue;
    WallClock local = WallClockOf(seconds, lines.floating);
    if (DateKey(local.date) < DateKey(today) || DateKey(local.date) >= DateKey(limit)) continue;
    result.push_back(OccurrenceLine(lines, FULL_DATE_FORMS, DatedSpec(local.date), seconds));
  }
  return result;
}

// An event named in a note by its text as the schedule gets it: one line, no control characters.
std::string Quoted(const EventLines& lines) { return "\"" + SjisToUtf8(lines.text) + "\""; }

// The lines of one VEVENT; notes for what did not come over as it was.
void ReadEvent(icalcomponent* event, const CalendarDate& today, const ReplacedStarts& replaced, IcsImport* result) {
  EventLines lines;
  const char* summary = icalcomponent_get_summary(event);
  lines.text = EntryTextFromSummary(summary != nullptr ? summary : "");
  if (icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY) == nullptr) {
    result->notes.push_back("an event without a readable start (DTSTART) was left out: " + Quoted(lines));
    return;
  }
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
  WallClock first = WallClockOf(startSeconds, lines.floating);
  if (first.date.year < 1 || first.date.year > 9999) {
    result->notes.push_back("an event outside the years 1-9999 was left out: " + Quoted(lines));
    return;
  }

  const char* uid = icalcomponent_get_uid(event);
  auto replacedHere = uid != nullptr ? replaced.find(uid) : replaced.end();
  const std::set<time_t>* replacedStarts = replacedHere != replaced.end() ? &replacedHere->second : nullptr;
  icalproperty* rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
  bool isInstance = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr;
  bool repeats = !isInstance && (rrule != nullptr || icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY) != nullptr);

  if (!repeats) {
    // An all-day event of several days gives a line for each (its end is the day after the last).
    int days = lines.allDay && lines.hasEnd ? static_cast<int>(lines.duration / SECONDS_PER_DAY) : 1;
    days = std::clamp(days, 1, MAX_EVENT_DAYS);
    for (int k = 0; k < days; k++) {
      CalendarDate day = DatePlusDays(first.date.year, first.date.month, first.date.day, k);
      result->lines.push_back(OccurrenceLine(lines, FULL_DATE_FORMS, DatedSpec(day), startSeconds));
    }
    return;
  }

  RuleShape shape;
  bool oneRule = rrule != nullptr && icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY) == nullptr &&
                 icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY) == nullptr &&
                 icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY) == nullptr && replacedStarts == nullptr;
  // A rule is kept as a rule only when its days are the same in its own zone and here.
  bool sameDayHere = lines.floating || (start.year == first.date.year && start.month == first.date.month &&
                                        start.day == first.date.day);
  if (oneRule && sameDayHere) {
    rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    shape = ShapeOfRule(icalproperty_get_rrule(rrule), first.date);
  }
  DateSpec date;
  switch (shape.kind) {
    case RULE_YEARLY:
      date.month = first.date.month;
      date.day = first.date.day;
      result->lines.push_back(OccurrenceLine(lines, MONTH_DAY_FORMS, date, startSeconds));
      return;
    case RULE_MONTHLY:
      date.month = EVERY_MONTH;
      date.day = shape.monthDay;
      result->lines.push_back(OccurrenceLine(lines, MONTH_DAY_FORMS, date, startSeconds));
      return;
    case RULE_MONTHLY_IN_YEAR:
      date.year = first.date.year;
      date.month = EVERY_MONTH;
      date.day = shape.monthDay;
      result->lines.push_back(OccurrenceLine(lines, FULL_DATE_FORMS, date, startSeconds));
      return;
    case RULE_WEEKLY:
      for (int weekday : shape.weekdays) {
        date.weekday = weekday;
        result->lines.push_back(OccurrenceLine(lines, WEEKDAY_FORMS, date, startSeconds));
      }
      return;
    case RULE_DATED: {
      if (RepeatsWithinADay(event)) {
        result->notes.push_back(Quoted(lines) + ": it repeats within a day, which the schedule cannot hold; left out");
        return;
      }
      std::vector<std::string> dated = DatedOccurrenceLines(event, lines, today, replacedStarts);
      result->notes.push_back(Quoted(lines) + ": its repetition has no form in the schedule; " +
                              std::to_string(dated.size()) + (dated.size() == 1 ? " dated entry" : " dated entries") +
                              " from today up to one year ahead");
      result->lines.insert(result->lines.end(), dated.begin(), dated.end());
      return;
    }
  }
}

// The VCALENDAR in a parse result: the root itself, or the first one inside a root of several.
icalcomponent* CalendarOf(icalcomponent* root) {
  if (root == nullptr) return nullptr;
  if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) return root;
  return icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT);
}

}  // namespace

IcsReadResult ReadIcsEvents(std::string_view ics, const CalendarDate& today, IcsImport* result) {
  icalcomponent* root = icalcomponent_new_from_string(std::string(ics).c_str());
  icalcomponent* calendar = CalendarOf(root);
  if (calendar == nullptr) {
    if (root != nullptr) icalcomponent_free(root);
    return ICS_NOT_ICALENDAR;
  }
  ReplacedStarts replaced = FindReplacedStarts(calendar);
  for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event != nullptr;
       event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
    ReadEvent(event, today, replaced, result);
  }
  icalcomponent_free(root);
  return ICS_READ;
}

namespace {

// Whether the schedule already holds `line` (with its line end); the last piece may lack its own.
bool Holds(const std::vector<std::string>& pieces, const std::set<std::string>& more, const std::string& line) {
  if (more.count(line) != 0) return true;
  for (const std::string& piece : pieces) {
    if (piece == line || (!EndsLine(piece) && piece + "\n" == line)) return true;
  }
  return false;
}

// The pieces of `pieces` followed by the lines it does not hold yet.
std::vector<std::string> WithNewLines(const std::vector<std::string>& pieces, const std::vector<std::string>& lines,
                                      int* added) {
  std::vector<std::string> out = pieces;
  std::set<std::string> appended;
  *added = 0;
  for (const std::string& line : lines) {
    if (Holds(pieces, appended, line)) continue;
    AppendPiece(out, line, false);
    appended.insert(line);
    (*added)++;
  }
  return out;
}

}  // namespace

RewriteResult AddScheduleLines(const std::string& path, const std::vector<std::string>& lines, int* added) {
  std::vector<std::string> pieces;
  if (ReadAllPieces(path, WHOLE_LINE, pieces) == 0) {
    WithNewLines(pieces, lines, added);
    if (*added == 0) return RewriteResult::OK;
  } else {
    // One that is there but cannot be read is left alone: the rewrite cannot read it either.
    RewriteResult made = MakeMissingSchedule(path);
    if (made != RewriteResult::OK) return made;
  }
  return RewriteSchedule(path, [&](const std::vector<std::string>& current) { return WithNewLines(current, lines, added); });
}
