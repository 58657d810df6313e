// QX3YOTEI.TMP, the launcher's schedule cache: one 94-byte record per schedule line and day of the
// 19 days from today.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr int CACHE_DAYS = 19;
constexpr int SCHEDULE_RECORD_BYTES = 94;

// The form group of the line a record was made from, as the file stores it.
enum RecordKind : int16_t { RECORD_WEEKDAY = 0, RECORD_MONTH_DAY = 1, RECORD_FULL_DATE = 2 };

struct ScheduleRecord {
  int16_t kind = RECORD_WEEKDAY;   // a RecordKind
  int16_t day = 0;           // day offset 0-18
  int16_t startHour = -1;
  int16_t startMinute = -1;
  int16_t endHour = -1;
  int16_t endMinute = -1;
  char text[80] = {};        // NUL-terminated, at most 79 bytes
  int16_t importance = 0;
};

// Whether a cache that the stamp beside it (cache_stamp.h) shows to be built today from the
// schedule as it is now is kept as it is, or the cache is built anew whatever stands there.
enum CacheReuse { CACHE_BUILD_ANEW, CACHE_KEEP_TODAYS };

// Reads QX3YOTEI.CFG under its lock, shared with other readers, then each calendar of the list
// beside it (QX3_CALS.CFG) in its order, its records after the schedule's. 0 when the cache was
// written (or kept), 1 when QX3YOTEI.CFG cannot be opened or read (a missing one only when there
// are no calendars), the editor kept the lock through the whole wait, or the cache could not be
// written; there is no cache afterwards then. A calendar that cannot be read is left out; it and
// the list's lines not taken are named in `problems`.
int BuildScheduleCache(const std::string& home, CacheReuse reuse = CACHE_BUILD_ANEW,
                       std::vector<std::string>* problems = nullptr);
// The record as its 94 bytes in the file (little-endian numbers), and back.
void EncodeScheduleRecord(const ScheduleRecord& record, uint8_t* bytes);
ScheduleRecord DecodeScheduleRecord(const uint8_t* bytes);
// The one reader of the cache: its whole records in file order, each handed to `visit` until it
// answers false (a short trailing piece is not read); false when the home has no cache.
bool ReadScheduleCache(const std::string& home, const std::function<bool(const ScheduleRecord&)>& visit);
// The record's text up to its NUL, at most the 80 bytes of the field.
std::string_view RecordText(const ScheduleRecord& record);
