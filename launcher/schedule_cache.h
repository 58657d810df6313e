// QX3YOTEI.TMP, the launcher's schedule cache: one 94-byte record per schedule line and day of the
// 19 days from today.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

constexpr int CACHE_DAYS = 19;
constexpr int SCHEDULE_RECORD_BYTES = 94;

struct ScheduleRecord {
  int16_t kind = 0;          // 0 weekday form, 1 month/day form, 2 full-date form
  int16_t day = 0;           // day offset 0-18
  int16_t startHour = -1;
  int16_t startMinute = -1;
  int16_t endHour = -1;
  int16_t endMinute = -1;
  char text[80] = {};        // NUL-terminated, at most 79 bytes
  int16_t importance = 0;
};

// Reads QX3YOTEI.CFG under its lock, shared with other readers. 0 when the cache was written, 1
// when QX3YOTEI.CFG cannot be opened or read, the editor kept the lock through the whole wait, or
// the cache could not be written; there is no cache afterwards then.
int BuildScheduleCache(const std::string& home);
// The file's length in bytes, -1 when it cannot be opened.
int32_t FileLength(const std::string& path);

// The record as its 94 bytes in the file (little-endian numbers), and back.
void EncodeScheduleRecord(const ScheduleRecord& record, uint8_t* bytes);
ScheduleRecord DecodeScheduleRecord(const uint8_t* bytes);
// Reads the next whole record; 0 when one was read, 1 at the end (a short trailing piece is not
// read).
int ReadScheduleRecord(std::FILE* file, ScheduleRecord* record);
// The record's text up to its NUL, at most the 80 bytes of the field.
std::string_view RecordText(const ScheduleRecord& record);
