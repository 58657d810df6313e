// Generated schedule files for the benchmarks and measuring scripts: lines of all nine forms in
// random order, some important, a quarter with a longer Shift-JIS text.
#pragma once
#include <cstdio>
#include <random>
#include <string>

#include "machine/sjis.h"
#include "schedule/day_table.h"

inline std::string RandomScheduleLine(std::mt19937& random) {
  char date[64];
  int year = 1995 + static_cast<int>(random() % 5), month = 1 + static_cast<int>(random() % 12);
  int day = 1 + static_cast<int>(random() % 28), hour = static_cast<int>(random() % 23);
  switch (random() % 9) {
    case 0: std::snprintf(date, sizeof date, "%04d/%02d/%02d", year, month, day); break;
    case 1: std::snprintf(date, sizeof date, "%04d/%02d/%02d@%02d:15", year, month, day, hour); break;
    case 2: std::snprintf(date, sizeof date, "%04d/%02d/%02d@%02d:00-%02d:30", year, month, day, hour, hour + 1); break;
    case 3: std::snprintf(date, sizeof date, "%02d/%02d", month, day); break;
    case 4: std::snprintf(date, sizeof date, "**/%02d@%02d:00", day, hour); break;
    case 5: std::snprintf(date, sizeof date, "%02d/%02d@%02d:00-%02d:00", month, day, hour, hour + 1); break;
    case 6: std::snprintf(date, sizeof date, "%s", WEEKDAY_NAMES[random() % 7]); break;
    case 7: std::snprintf(date, sizeof date, "%s@%02d:45", WEEKDAY_NAMES[random() % 7], hour); break;
    default: std::snprintf(date, sizeof date, "#%s@%02d:00-%02d:10", WEEKDAY_NAMES[random() % 7], hour, hour + 1); break;
  }
  std::string text = random() % 4 == 0 ? std::string(SJ("会議室で打ち合わせ、資料を持参すること")) : "meeting";
  return std::string(date) + "," + text + "\r\n";
}

// The same file for the same count, whatever runs it.
inline std::string GeneratedSchedule(int lines) {
  std::mt19937 random(1997);
  std::string content;
  for (int line = 0; line < lines; ++line) content += RandomScheduleLine(random);
  return content;
}
