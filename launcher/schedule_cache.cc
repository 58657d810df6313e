// Building QX3YOTEI.TMP from QX3YOTEI.CFG: one record per schedule line and matching day of the
// 19 days from today; and reading its records back.
#include "launcher/schedule_cache.h"

#include <unistd.h>

#include <array>
#include <cstring>
#include <vector>

#include "home/home_files.h"
#include "launcher/cache_place.h"
#include "launcher/cache_stamp.h"
#include "machine/clock.h"
#include "system/file_identity.h"
#include "system/file_replace.h"
#include "machine/sjis.h"
#include "schedule/date_spec.h"
#include "schedule/day_table.h"
#include "schedule_file/schedule_file.h"
#include "schedule_file/schedule_view.h"
#include "schedule/entry_days.h"

namespace {

constexpr size_t RECORD_TEXT_BYTES = 79;

using DayTable = std::array<CalendarDate, CACHE_DAYS>;

DayTable BuildDayTable(const DateTime& today) {
  DayTable table;
  for (int k = 0; k < CACHE_DAYS; k++) table[k] = DatePlusDays(today.year, today.month, today.day, k);
  return table;
}

// What one schedule line gives before it is matched against the days: its record (all but the
// kind and day offset) and its date. False for a line whose date the day lists cannot read.
struct LineEntry {
  ScheduleRecord record;
  EntryDate date;
};

RecordKind RecordKindOf(DateFormGroup group) {
  switch (group) {
    case FULL_DATE_FORMS: return RECORD_FULL_DATE;
    case MONTH_DAY_FORMS: return RECORD_MONTH_DAY;
    case WEEKDAY_FORMS: return RECORD_WEEKDAY;
  }
  return RECORD_WEEKDAY;
}

bool ReadLineEntry(std::string_view piece, LineEntry* entry) {
  ScheduleLine line = SplitScheduleLine(piece);
  std::string_view text = line.text;
  text = text.substr(0, text.find('\0'));
  text = text.substr(0, SjisCutLength(text, RECORD_TEXT_BYTES));
  std::memcpy(entry->record.text, text.data(), text.size());
  if (!ReadEntryDate(line.datePart, &entry->date)) return false;
  const DateSpec& date = entry->date.date;
  entry->record.importance = static_cast<int16_t>(date.importance);
  entry->record.kind = RecordKindOf(entry->date.group);
  entry->record.startHour = static_cast<int16_t>(date.startHour);
  entry->record.startMinute = static_cast<int16_t>(date.startMinute);
  entry->record.endHour = static_cast<int16_t>(date.endHour);
  entry->record.endMinute = static_cast<int16_t>(date.endMinute);
  return true;
}

void PutInt16(uint8_t* bytes, int16_t value) {
  bytes[0] = static_cast<uint8_t>(static_cast<uint16_t>(value) & 0xFF);
  bytes[1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
}

int16_t GetInt16(const uint8_t* bytes) { return static_cast<int16_t>(bytes[0] | (bytes[1] << 8)); }

// Writes every record of the schedule file into `cache`; false when a write failed.
bool WriteRecords(ScheduleFile& schedule, std::FILE* cache, const DayTable& days) {
  std::string piece;
  uint8_t bytes[SCHEDULE_RECORD_BYTES];
  while (ReadScheduleLine(schedule, piece)) {
    LineEntry entry;
    if (!ReadLineEntry(piece, &entry)) continue;
    for (int k = 0; k < CACHE_DAYS; k++) {
      if (!FallsOn(entry.date, days[k])) continue;
      entry.record.day = static_cast<int16_t>(k);
      EncodeScheduleRecord(entry.record, bytes);
      if (std::fwrite(bytes, 1, sizeof bytes, cache) != sizeof bytes) return false;
    }
  }
  return true;
}

// What became of a calendar's file at a build: its records written, the file left out (missing,
// kept by an editor, not readable to its end: nothing of it stays in the cache), or the cache
// could not be written.
enum class CalendarCached { WRITTEN, NOT_READ, WRITE_FAILED };

CalendarCached CacheCalendar(const std::string& path, std::FILE* cache, const DayTable& days, FileIdentity* read) {
  ScheduleFile calendar;
  if (OpenScheduleFile(path, calendar) != ScheduleOpen::OPENED) return CalendarCached::NOT_READ;
  *read = IdentityOfScheduleFile(calendar);
  long before = std::ftell(cache);
  bool written = before >= 0 && WriteRecords(calendar, cache, days);
  if (CloseScheduleFile(calendar)) return written ? CalendarCached::WRITTEN : CalendarCached::WRITE_FAILED;
  *read = FileIdentity();
  // A calendar read only in part would show some of its days as free: none of it is kept.
  if (!written || std::fflush(cache) != 0 || ftruncate(fileno(cache), before) != 0 || std::fseek(cache, before, SEEK_SET) != 0)
    return CalendarCached::WRITE_FAILED;
  return CalendarCached::NOT_READ;
}

std::vector<std::string> PathsOf(const ScheduleView& view) {
  std::vector<std::string> paths;
  for (const ViewedSchedule& schedule : view.schedules) paths.push_back(schedule.path);
  return paths;
}

// The cache holds the texts of every file of the view, so it is no more open to others than the
// least open of them; a file that is not there narrows nothing.
mode_t PermissionsOfFound(const ScheduleView& view) {
  mode_t permissions = PermissionBitsOf(view.schedules[0].path);
  for (size_t i = 1; i < view.schedules.size(); i++) permissions &= PermissionBitsOf(view.schedules[i].path, 0777);
  return permissions;
}

// A cache kept from an earlier start was made without the calendars still missing: they are named again.
void NameCalendarsMissing(const ScheduleView& view, std::vector<std::string>& problems) {
  for (size_t i = 1; i < view.schedules.size(); i++) {
    if (!IdentityOfPath(view.schedules[i].path).known) problems.push_back(CalendarNotRead(view.schedules[i]));
  }
}

}  // namespace

int BuildScheduleCache(const std::string& home, CacheReuse reuse, std::vector<std::string>* problems) {
  DateTime today = ReadDateTime();
  DayTable days = BuildDayTable(today);
  // In the home, or where the home cannot hold it, in the user's own place for it.
  std::string cacheDirectory = ScheduleCacheDirectory(home);
  std::string cachePath = cacheDirectory + SCHEDULE_CACHE_FILE;
  ScheduleView view = ViewSchedules(home, home + HOME_SCHEDULE_FILE);
  if (problems != nullptr) *problems = view.problems;
  const std::string& schedulePath = view.schedules[0].path;
  ScheduleFile schedule;
  ScheduleOpen open = OpenScheduleFile(schedulePath, schedule);
  bool opened = open == ScheduleOpen::OPENED;
  // Without a schedule, or while an editor keeps it, an old cache would show days that have gone
  // by as today's; calendars beside a schedule not yet made still show.
  if (!opened && (open == ScheduleOpen::BUSY || view.schedules.size() == 1 || NameTaken(schedulePath))) {
    std::remove(cachePath.c_str());
    RemoveCacheStamp(home);
    return 1;
  }
  // The same day and the same files give the same records: those already written stand.
  if (reuse == CACHE_KEEP_TODAYS && CacheStampHolds(home, today, PathsOf(view), PermissionsOfFound(view))) {
    if (opened) CloseScheduleFile(schedule);
    if (problems != nullptr) NameCalendarsMissing(view, *problems);
    return 0;
  }
  RemoveCacheStamp(home);
  std::vector<FileIdentity> read(view.schedules.size());
  if (opened) read[0] = IdentityOfScheduleFile(schedule);
  // Written beside the cache and renamed over it, so no reader ever sees half a cache; a cache
  // that cannot be written leaves none, as if the schedule were missing.
  std::string partPath = cacheDirectory + SCHEDULE_CACHE_PART;
  // It holds the schedule's texts and the calendars', so it is no more open to others than they are.
  mode_t permissions = PermissionsOfFound(view);
  int fd = CreateExclusive(partPath, permissions);
  std::FILE* cache = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (fd >= 0 && cache == nullptr) close(fd);
  bool written = cache != nullptr && (!opened || WriteRecords(schedule, cache, days));
  // A schedule that cannot be read (a directory, a read error) gives no cache, not an empty one.
  if (opened && !CloseScheduleFile(schedule)) written = false;
  for (size_t i = 1; written && i < view.schedules.size(); i++) {
    switch (CacheCalendar(view.schedules[i].path, cache, days, &read[i])) {
      case CalendarCached::WRITTEN: break;
      case CalendarCached::NOT_READ:
        if (problems != nullptr) problems->push_back(CalendarNotRead(view.schedules[i]));
        break;
      case CalendarCached::WRITE_FAILED: written = false; break;
    }
  }
  if (cache != nullptr && std::fclose(cache) != 0) written = false;
  if (!written || std::rename(partPath.c_str(), cachePath.c_str()) != 0) {
    std::remove(partPath.c_str());
    std::remove(cachePath.c_str());
    return 1;
  }
  WriteCacheStamp(home, today, read, permissions);
  return 0;
}

void EncodeScheduleRecord(const ScheduleRecord& record, uint8_t* bytes) {
  PutInt16(bytes + 0, record.kind);
  PutInt16(bytes + 2, record.day);
  PutInt16(bytes + 4, record.startHour);
  PutInt16(bytes + 6, record.startMinute);
  PutInt16(bytes + 8, record.endHour);
  PutInt16(bytes + 10, record.endMinute);
  std::memcpy(bytes + 12, record.text, sizeof record.text);
  PutInt16(bytes + 92, record.importance);
}

ScheduleRecord DecodeScheduleRecord(const uint8_t* bytes) {
  ScheduleRecord record;
  record.kind = GetInt16(bytes + 0);
  record.day = GetInt16(bytes + 2);
  record.startHour = GetInt16(bytes + 4);
  record.startMinute = GetInt16(bytes + 6);
  record.endHour = GetInt16(bytes + 8);
  record.endMinute = GetInt16(bytes + 10);
  std::memcpy(record.text, bytes + 12, sizeof record.text);
  record.importance = GetInt16(bytes + 92);
  return record;
}

bool ReadScheduleCache(const std::string& home, const std::function<bool(const ScheduleRecord&)>& visit) {
  std::FILE* cache = std::fopen(ScheduleCachePath(home).c_str(), "rb");
  if (cache == nullptr) return false;
  uint8_t bytes[SCHEDULE_RECORD_BYTES];
  while (std::fread(bytes, 1, sizeof bytes, cache) == sizeof bytes && visit(DecodeScheduleRecord(bytes))) {
  }
  std::fclose(cache);
  return true;
}

std::string_view RecordText(const ScheduleRecord& record) {
  return std::string_view(record.text, strnlen(record.text, sizeof record.text));
}
