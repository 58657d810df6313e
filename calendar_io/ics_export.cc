// Building the VCALENDAR with libical, which escapes, folds and writes CR LF.
#include "calendar_io/ics_export.h"

#include <libical/ical.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <thread>

#include "calendar_io/entry_text.h"
#include "calendar_io/event_uid.h"
#include "calendar_io/run_workers.h"
#include "machine/visible_text.h"
#include "schedule/entry_days.h"

namespace {

// libical writes no date after the year 3000.
constexpr int LAST_ICALENDAR_YEAR = 3000;

// The years a month/day entry is looked for ahead: 29 February comes back within 8 years.
constexpr int YEARS_TO_FIND_DAY = 9;

icaltimetype DateValue(const CalendarDate& date) {
  icaltimetype t = icaltime_null_date();
  t.year = date.year;
  t.month = date.month;
  t.day = date.day;
  return t;
}

// A floating date-time: the schedule's times are wall-clock times wherever the reader is.
icaltimetype LocalDateTime(const CalendarDate& date, int hour, int minute) {
  icaltimetype t = icaltime_null_time();
  t.year = date.year;
  t.month = date.month;
  t.day = date.day;
  t.hour = hour;
  t.minute = minute;
  return t;
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// An entry as the day lists read it, with its text.
struct ScheduleEntry {
  EntryDate when;
  int times = 0;       // 0 none, 1 a start, 2 a start and an end
  std::string text;    // Shift-JIS
};

// True when the line (as read, with its line end) is an entry whose date the day lists read and
// whose year and times iCalendar can hold: a year from 1 to LAST_ICALENDAR_YEAR, times
// 00:00-23:59. On which days it falls is the date matcher's to say (FirstDay).
bool ReadExportedEntry(std::string_view line, ScheduleEntry* entry) {
  ScheduleLine split = SplitScheduleLine(line);
  if (!ReadEntryDate(split.datePart, &entry->when)) return false;
  entry->text = split.text;
  const DateSpec& d = entry->when.date;
  entry->times = d.startHour == -1 ? 0 : d.endHour == -1 ? 1 : 2;
  if (entry->when.group == FULL_DATE_FORMS && !InRange(d.year, 1, LAST_ICALENDAR_YEAR)) return false;
  if (entry->times >= 1 && !(InRange(d.startHour, 0, 23) && InRange(d.startMinute, 0, 59))) return false;
  return entry->times < 2 || (InRange(d.endHour, 0, 23) && InRange(d.endMinute, 0, 59));
}

// The first day the entry falls on, as the panel and the agenda match it, from which its rule
// repeats: a weekday's from today, a date's among its day of each month of its own year (a full
// date) or of this year and the next ones; false when it falls on none of them, so that the
// export holds what the screens show and nothing else.
bool FirstDay(const ScheduleEntry& entry, const CalendarDate& today, CalendarDate* first) {
  const DateSpec& d = entry.when.date;
  if (entry.when.group == WEEKDAY_FORMS) {
    for (int ahead = 0; ahead < 7; ahead++) {
      *first = DatePlusDays(today.year, today.month, today.day, ahead);
      if (FallsOn(entry.when, *first)) return true;
    }
    return false;
  }
  bool fullDate = entry.when.group == FULL_DATE_FORMS;
  int fromYear = fullDate ? d.year : today.year;
  int years = fullDate ? 1 : YEARS_TO_FIND_DAY;
  for (int year = fromYear; year < fromYear + years; year++) {
    for (int month = 1; month <= 12; month++) {
      if (d.day < 1 || d.day > DaysInMonth(year, month)) continue;
      *first = DatePlusDays(year, month, d.day, 0);
      if (FallsOn(entry.when, *first)) return true;
    }
  }
  return false;
}

// How the entry repeats from its first day.
icalrecurrencetype RepeatRule(const ScheduleEntry& entry) {
  const DateSpec& d = entry.when.date;
  icalrecurrencetype rule;
  icalrecurrencetype_clear(&rule);
  if (entry.when.group == WEEKDAY_FORMS) {
    rule.freq = ICAL_WEEKLY_RECURRENCE;
    // libical counts weekdays from 1 = Sunday.
    rule.by_day[0] = static_cast<short>(d.weekday + 1);
  } else if (entry.when.group == MONTH_DAY_FORMS && d.month == EVERY_MONTH) {
    rule.freq = ICAL_MONTHLY_RECURRENCE;
    rule.by_month_day[0] = static_cast<short>(d.day);
  } else if (entry.when.group == MONTH_DAY_FORMS) {
    rule.freq = ICAL_YEARLY_RECURRENCE;
  }
  return rule;
}

// How many lines equal to each line came before it. A line is known by 96 bits of two
// independent hashes of its bytes instead of by its bytes, in one open table of 16-byte slots,
// so that the note stays well below the schedule's own size.
class EqualLinesSeen {
 public:
  int CountBefore(std::string_view line) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    uint64_t first = std::hash<std::string_view>{}(line);
    // 0 marks a free slot.
    uint32_t second = static_cast<uint32_t>(UidHash(line)) | 1;
    Slot& slot = Find(first, second);
    if (slot.second == 0) {
      slot = Slot{first, second, 0};
      used_++;
    }
    return static_cast<int>(slot.count++);
  }

 private:
  struct Slot {
    uint64_t first = 0;
    uint32_t second = 0;
    uint32_t count = 0;
  };

  Slot& Find(uint64_t first, uint32_t second) {
    size_t mask = slots_.size() - 1;
    for (size_t at = first & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.second == 0 || (slot.first == first && slot.second == second)) return slot;
    }
  }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(1024, old.size() * 2), Slot{});
    for (const Slot& slot : old) {
      if (slot.second != 0) Find(slot.first, slot.second) = slot;
    }
  }

  std::vector<Slot> slots_;
  size_t used_ = 0;
};

// libical's text of a component, which it escapes, folds and ends with CR LF.
std::string ComponentText(icalcomponent* component) {
  char* text = icalcomponent_as_ical_string_r(component);
  std::string copy = text;
  icalmemory_free_buffer(text);
  return copy;
}

// An entry's line that falls on a day, counted in the file's order; the rest is read from the
// line again where its event is made.
struct EventSource {
  std::string line;      // as read
  int sameBefore = 0;    // equal lines before it
};

std::string SourceUid(const EventSource& source, std::string_view fileIdentity) {
  std::string_view line = source.line;
  if (line.ends_with('\n')) line.remove_suffix(1);
  return EventUid(line, source.sameBefore, fileIdentity);
}

// The entry's VEVENT, with its UID and DTSTAMP; the caller's to free.
icalcomponent* EntryEvent(const EventSource& source, std::string_view fileIdentity, const CalendarDate& today,
                          const icaltimetype& stamp) {
  ScheduleEntry entry;
  ReadExportedEntry(source.line, &entry);
  CalendarDate first;
  FirstDay(entry, today, &first);
  icalrecurrencetype rule = RepeatRule(entry);
  const DateSpec& d = entry.when.date;
  icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
  int times = entry.times;
  if (times == 0) {
    icalcomponent_add_property(event, icalproperty_new_dtstart(DateValue(first)));
  } else {
    icalcomponent_add_property(event, icalproperty_new_dtstart(LocalDateTime(first, d.startHour, d.startMinute)));
  }
  if (times == 2) {
    // An end before the start is on the next day.
    bool nextDay = d.endHour * 60 + d.endMinute < d.startHour * 60 + d.startMinute;
    CalendarDate endDay = DatePlusDays(first.year, first.month, first.day, nextDay ? 1 : 0);
    icalcomponent_add_property(event, icalproperty_new_dtend(LocalDateTime(endDay, d.endHour, d.endMinute)));
  }
  if (rule.freq != ICAL_NO_RECURRENCE) icalcomponent_add_property(event, icalproperty_new_rrule(rule));
  if (d.importance == 1) icalcomponent_add_property(event, icalproperty_new_priority(1));
  icalcomponent_add_property(event, icalproperty_new_summary(SummaryFromEntryText(entry.text).c_str()));
  icalcomponent_add_property(event, icalproperty_new_uid(SourceUid(source, fileIdentity).c_str()));
  icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
  return event;
}

// libical's text of the entry's VEVENT.
std::string EventText(const EventSource& source, std::string_view fileIdentity, const CalendarDate& today,
                      const icaltimetype& stamp) {
  icalcomponent* event = EntryEvent(source, fileIdentity, today, stamp);
  std::string text = ComponentText(event);
  icalcomponent_free(event);
  return text;
}

// The events of a run of entries, one after the other.
std::string EventsText(std::vector<EventSource> sources, std::string_view fileIdentity, CalendarDate today,
                       icaltimetype stamp) {
  std::string text;
  // About what an event's text takes, so that the run's text is seldom moved as it grows.
  text.reserve(sources.size() * 256);
  for (const EventSource& source : sources) text += EventText(source, fileIdentity, today, stamp);
  // libical keeps the last 2,500 of its temporary strings on each thread until they are freed.
  icalmemory_free_ring();
  return text;
}

// Entries are read and counted here in the file's order; libical makes and writes their events a
// run at a time on other threads, which is most of the work, and the runs go out in order. Only a
// few runs wait at a time, one for each core up to a dozen, so the memory held stays small
// whatever the file.
constexpr size_t EVENTS_PER_RUN = 1024;

size_t RunsAhead() { return std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 12); }

// Reads the lines from `next` and hands `take` each that is an entry falling on some day, with
// its count among equal lines before it, in order, until `take` is false; what was left out, and
// the entries whose text had control characters blanked, counted in `tally`.
template <typename Take>
void ForEachEntrySource(const ScheduleLineSource& next, const CalendarDate& today, Take take, IcsStreamed* tally) {
  EqualLinesSeen seen;
  std::string raw;
  long number = 0;
  while (next(raw)) {
    number++;
    std::string_view line = raw;
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    ScheduleEntry entry;
    CalendarDate first;
    if (!ReadExportedEntry(raw, &entry)) {
      tally->leftOut++;
      continue;
    }
    if (!FirstDay(entry, today, &first)) {
      tally->leftOut++;
      if (static_cast<size_t>(tally->dayless++) < NAMED_DAYLESS_LINES) {
        tally->daylessNamed.push_back(DaylessLine{number, std::string(line)});
      }
      continue;
    }
    if (HasControls(entry.text)) tally->controlsBlanked++;
    if (!take(EventSource{raw, seen.CountBefore(line)})) break;
  }
}

icaltimetype StampValue(int64_t stampSeconds) {
  return icaltime_from_timet_with_zone(static_cast<time_t>(stampSeconds), 0, icaltimezone_get_utc_timezone());
}

icalcomponent* NewCalendar() {
  icalcomponent* calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
  icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar, icalproperty_new_prodid("-//planedt//schedule//JA"));
  return calendar;
}

}  // namespace

IcsStreamed StreamSchedule(const ScheduleLineSource& next, std::string_view fileIdentity, const CalendarDate& today,
                           int64_t stampSeconds, const ContentPut& put) {
  IcsStreamed result;
  // The calendar's own lines as libical writes them, cut where its events would stand.
  icalcomponent* calendar = NewCalendar();
  std::string head = ComponentText(calendar);
  icalcomponent_free(calendar);
  constexpr std::string_view END = "END:VCALENDAR\r\n";
  head.resize(head.size() - END.size());
  if (!put(head)) return result;
  icaltimetype stamp = StampValue(stampSeconds);
  RunWorkers workers(RunsAhead());
  std::deque<std::future<std::string>> runs;
  bool taken = true;
  // The oldest run out; `taken` false once a piece was not taken.
  auto putOldest = [&] {
    taken = taken && put(runs.front().get());
    runs.pop_front();
  };
  std::vector<EventSource> run;
  auto startRun = [&] {
    runs.push_back(workers.Start([sources = std::move(run), fileIdentity, today, stamp]() mutable {
      return EventsText(std::move(sources), fileIdentity, today, stamp);
    }));
    run.clear();
    if (runs.size() > RunsAhead()) putOldest();
  };
  auto addToRun = [&](EventSource&& source) {
    run.push_back(std::move(source));
    if (run.size() == EVENTS_PER_RUN) startRun();
    return taken;
  };
  ForEachEntrySource(next, today, addToRun, &result);
  if (taken && !run.empty()) startRun();
  while (!runs.empty()) putOldest();
  result.written = taken && put(END);
  return result;
}

IcsExport ExportSchedule(const std::vector<std::string>& lines, std::string_view fileIdentity,
                         const CalendarDate& today, int64_t stampSeconds) {
  IcsExport result;
  ContentPut collect = [&](std::string_view text) {
    result.calendar += text;
    return true;
  };
  IcsStreamed streamed = StreamSchedule(LinesFrom(lines), fileIdentity, today, stampSeconds, collect);
  result.leftOut = streamed.leftOut;
  result.dayless = streamed.dayless;
  return result;
}

std::vector<ExportedEvent> ExportEvents(const std::vector<std::string>& lines, std::string_view fileIdentity,
                                        const CalendarDate& today, int64_t stampSeconds,
                                        const std::vector<bool>* withCalendar) {
  std::vector<ExportedEvent> events;
  events.reserve(lines.size());
  icaltimetype stamp = StampValue(stampSeconds);
  // The lines are counted as they are read, to tell each event's line.
  size_t index = 0;
  ScheduleLineSource from = LinesFrom(lines);
  ScheduleLineSource counted = [&](std::string& line) { return from(line) && ++index > 0; };
  IcsStreamed tally;
  ForEachEntrySource(counted, today, [&](EventSource&& source) {
    size_t line = index - 1;
    events.push_back(ExportedEvent{line, SourceUid(source, fileIdentity), ""});
    if (withCalendar != nullptr && (line >= withCalendar->size() || !(*withCalendar)[line])) return true;
    icalcomponent* calendar = NewCalendar();
    icalcomponent_add_component(calendar, EntryEvent(source, fileIdentity, today, stamp));
    events.back().calendar = ComponentText(calendar);
    icalcomponent_free(calendar);
    return true;
  }, &tally);
  return events;
}
