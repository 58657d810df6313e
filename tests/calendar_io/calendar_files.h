// Helpers of the calendar tests: a fixed local time zone, Shift-JIS lines from UTF-8 and the lines
// of an import.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "calendar_io/ics_import.h"
#include "machine/sjis.h"
#include "schedule/day_table.h"

// Japan's time (no daylight saving; a POSIX rule, so no zone database is needed) for the test.
class JapanTime : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TZ");
    hadZone_ = old != nullptr;
    if (hadZone_) oldZone_ = old;
    setenv("TZ", "JST-9", 1);
    tzset();
  }
  void TearDown() override {
    if (hadZone_) setenv("TZ", oldZone_.c_str(), 1); else unsetenv("TZ");
    tzset();
  }

 private:
  bool hadZone_ = false;
  std::string oldZone_;
};

// Sunday, 20 December 2026.
inline CalendarDate TestToday() { return DatePlusDays(2026, 12, 20, 0); }

// Schedule lines from UTF-8, each in Shift-JIS with its line end.
inline std::vector<std::string> SjisLines(const std::vector<std::string>& utf8) {
  std::vector<std::string> lines;
  for (const std::string& line : utf8) lines.push_back(Utf8ToSjis(line) + "\n");
  return lines;
}

inline std::vector<std::string> Utf8Lines(const std::vector<std::string>& sjis) {
  std::vector<std::string> lines;
  for (const std::string& line : sjis) lines.push_back(SjisToUtf8(line));
  return lines;
}

// Every line an import made, in event order.
inline std::vector<std::string> ImportedLines(const IcsImport& imported) {
  std::vector<std::string> lines;
  for (const ImportedEvent& event : imported.events) lines.insert(lines.end(), event.lines.begin(), event.lines.end());
  return lines;
}
